/*
 * Tests the options command of the main window. Each test starts the window, opens the options
 * dialog through the acEditTodoOptions action, lets a callback set its controls and press OK or
 * Cancel, then checks the held options, the window, the message boxes and the files on disk. The
 * database folder tests install a scoped message box function that answers the move question and
 * records every box. They then close the window and reopen the database from a folder, to see
 * which folder the window's writes reached.
 */
#include "data/DatabaseFiles.h"
#include "data/RunAtStartup.h"
#include "dialogs/OptionsDialog.h"
#include "tests/mainwindow/DialogCommandsFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTemporaryDir>

#include <optional>

namespace {

using TOptionsAnswer = std::function<void(TTdOptionDialog&)>;

class OptionsCommand : public DialogCommandsFixture {
protected:
    // Opens the options dialog, lets change set its controls and presses OK.
    bool RunOptions(const TOptionsAnswer& change, bool ok = true)
    {
        // Run's result is passed on unchanged, and every test asserts it is true before it looks
        // at the options.
        return Run<TTdOptionDialog>("acEditTodoOptions", [&](TTdOptionDialog& dialog) {
            change(dialog);
            // With ok false the callback has still changed the controls before Cancel is pressed,
            // so a cancelled run shows that those changes are dropped.
            Click(dialog, ok ? "CmdOK" : "CmdCancel");
        });
    }

    static void Tick(TTdOptionDialog& dialog, const char* box, bool ticked = true)
    {
        // Passing ticked as false clears the box; this is how the tests switch an option off.
        Child<QCheckBox>(dialog, box).setChecked(ticked);
    }

    static TOptionsAnswer DatabaseFolder(const QString& folder, const TOptionsAnswer& more = {})
    {
        // The lambda captures by value because it is called after this function has returned, when
        // the folder and more arguments no longer exist.
        return [=](TTdOptionDialog& dialog) {
            // The custom location box is ticked with every folder. After a declined move the held
            // SpecialDbLocation is false again, as AnsweringNoKeepsTheOldFolderAndEveryOtherChange
            // checks.
            Tick(dialog, "chkSpecialDbLocation");
            Child<QLineEdit>(dialog, "txtDatabaseFolder").setText(folder);
            // more runs after the folder is set, so a single run can combine a folder change with
            // other changes that must survive a refused or declined move.
            if (more)
                more(dialog);
        };
    }

    // Message boxes answered Yes or No to the move question, OK otherwise.
    void AnswerMoveQuestion(QMessageBox::StandardButton answer)
    {
        // emplace destroys any earlier scoped function before it installs the new one, and the new
        // one stays in force until the fixture is destroyed.
        m_answers.emplace(TMessageBoxFunction([this, answer](const TMessageRequest& request) {
            Boxes.push_back(request);
            // Only question boxes get the chosen answer. Information and error boxes get Ok, so a
            // Yes to the move followed by the success box gives Yes, then Ok.
            return request.Icon == QMessageBox::Question ? answer : QMessageBox::Ok;
        }));
    }

    // Writes a change to a task through the running window and reads it back
    // from the database in folder once the window is closed.
    QString TitleStoredAfterAChange(const QString& folder)
    {
        TTodo& milk = *Task(QStringLiteral("Buy milk"));
        milk.Title = QStringLiteral("Buy oat milk");
        Form->TodoApp()->FTodos->DbUpdate(milk);
        const std::int32_t id = milk.ID;
        // The window is destroyed before the folder's database is opened below, so the handler
        // reads only what the window wrote to disk.
        Form.reset();
        TNexusDbHandler db(folder);
        TTodoHandler todos(db);
        todos.LoadAll();
        const TTodo* const stored = todos.List().FindByID(id);
        // An ID that is not found yields an empty title. A write that went to another folder then
        // fails the comparison instead of dereferencing null.
        return stored ? stored->Title : QString();
    }

    static QString MoveQuestion(const QString& to, const QString& from)
    {
        // %1 is the new folder and %2 the old one. Callers pass the new folder with a trailing
        // slash, because that is how the window quotes it.
        return QStringLiteral("Do you want to change database folder to %1? Existing database files will be moved "
                              "from %2.")
            .arg(to, from);
    }

private:
    // Empty until AnswerMoveQuestion is called; it then keeps the installed function alive for the
    // rest of the test.
    std::optional<TScopedMessageBoxFunction> m_answers;
};

} // namespace

TEST_F(OptionsCommand, CancelChangesNothingAndOkReopensOnTheLastPageForTheRun)
{
    StartWith();
    const TTdAppOptions before = Held();
    std::vector<int> openedOn;
    // Each callback records the page the dialog opened on, switches to the given page and ticks
    // the extra All tab box.
    const auto onPage = [&openedOn](int page) {
        return [&openedOn, page](TTdOptionDialog& dialog) {
            auto& pages = Child<QTabWidget>(dialog, "PageControl");
            openedOn.push_back(pages.currentIndex());
            pages.setCurrentIndex(page);
            Tick(dialog, "chkExtraAllTab");
        };
    };

    ASSERT_TRUE(RunOptions(onPage(3), false));
    // The whole option set is compared, so the Cancel run left the ticked box and every other
    // option as they were.
    EXPECT_TRUE(Held() == before);
    ASSERT_TRUE(RunOptions(onPage(4)));
    EXPECT_TRUE(Held().ExtraAllTab);
    ASSERT_TRUE(RunOptions(onPage(1), false));
    // The first run opens on page 0. The OK run also opens on 0, because the Cancel run's page 3
    // is not remembered. The last run opens on page 4, the page the OK run closed on.
    EXPECT_EQ(openedOn, (std::vector<int>{0, 0, 4}));
    EXPECT_TRUE(Boxes.empty());
    // No override cursor is left behind once the dialog has closed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OptionsCommand, OkAppliesTheOptionsToTheWindow)
{
    StartWith();
    ASSERT_TRUE(Action("acEditCategory").isVisible());
    ASSERT_TRUE(RunOptions([](TTdOptionDialog& dialog) {
        Child<QRadioButton>(dialog, "rbTabFilter1").setChecked(true); // by status
        Tick(dialog, "chkUseCategory", false);
    }));
    EXPECT_EQ(Held().QuickFilterMode, GroupMode::Status);
    // Status grouping gives one tab per status, each with its task count in brackets.
    EXPECT_EQ(TabCaptions(), (QStringList{"Created (1)", "Open (1)", "Waiting (1)", "OK (1)"}));
    EXPECT_TRUE(Action("acByStatus").isChecked());
    // Unticking chkUseCategory hides the category actions as well as changing the grouping.
    EXPECT_FALSE(Action("acEditCategory").isVisible());
    EXPECT_FALSE(Action("acByCategory").isVisible());
}

TEST_F(OptionsCommand, TheSelectedPageStaysWhenTheAllPageComesOrGoes)
{
    struct Case {
        std::int32_t Mode;
        bool AllBefore;
        std::int32_t TabBefore;
        std::int32_t TabAfter;
    };
    // Adding the All page moves the selected page from index 2 to index 3 with the same caption,
    // and removing it moves the page back. With no grouping no page is selected, which is shown by
    // -1.
    const Case cases[] = {
        {GroupMode::Status, false, 2, 3},
        {GroupMode::Status, true, 3, 2},
        {GroupMode::None, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", page " << c.TabBefore);
        Form.reset();
        // Each case starts from a fresh database with its own options, since StartWith is called
        // again.
        QFile::remove(DatabaseFile());
        StartWith([&c](TTdAppOptions& o) {
            o.QuickFilterMode = c.Mode;
            o.ExtraAllTab = c.AllBefore;
            o.CurrentTabIndex = c.TabBefore;
        });
        // The caption is read before the change so it can be compared after the indices have
        // moved; it is empty when no page is selected.
        const QString page = c.TabBefore >= 0 ? Form->Tabs()->tabText(c.TabBefore) : QString();

        ASSERT_TRUE(RunOptions([&c](TTdOptionDialog& dialog) { Tick(dialog, "chkExtraAllTab", !c.AllBefore); }));
        EXPECT_EQ(Held().CurrentTabIndex, c.TabAfter);
        EXPECT_EQ(Form->Tabs()->currentIndex(), c.TabAfter);
        if (c.TabAfter >= 0) {
            EXPECT_EQ(Form->Tabs()->tabText(c.TabAfter), page);
        }
    }
}

TEST_F(OptionsCommand, TheAutostartEntryFollowsTheOptionAndAFailedWriteIsReportedAndUndone)
{
    StartWith();
    const QString entry = RunAtStartupEntryPath();
    const QString autostartFolder = QFileInfo(entry).path();
    // The guard removes whichever is left at the autostart folder path, either the blocking file
    // or the folder with its entry.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(autostartFolder);
        QDir(autostartFolder).removeRecursively();
    });

    ASSERT_TRUE(RunOptions([](TTdOptionDialog& dialog) { Tick(dialog, "chkAutoStart"); }));
    EXPECT_TRUE(Held().AutoStart);
    EXPECT_TRUE(QFile::exists(entry));

    ASSERT_TRUE(RunOptions([](TTdOptionDialog& dialog) { Tick(dialog, "chkAutoStart", false); }));
    EXPECT_FALSE(Held().AutoStart);
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(Boxes.empty());

    // A file where the autostart folder belongs: the entry cannot be written.
    ASSERT_TRUE(QDir(autostartFolder).removeRecursively());
    // A plain file created at the folder's path makes writing the entry fail.
    QFile blocker(autostartFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(RunOptions([](TTdOptionDialog& dialog) {
        Tick(dialog, "chkAutoStart");
        Child<QRadioButton>(dialog, "rbTabFilter3").setChecked(true); // by category
    }));
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Application Error"));
    EXPECT_TRUE(Boxes[0].Text.contains(QStringLiteral("autostart"))) << Boxes[0].Text;
    // After the failed write AutoStart stays false, matching the desktop state, while category
    // grouping from the same run is still applied.
    EXPECT_FALSE(Held().AutoStart) << "the option says what the desktop does";
    EXPECT_EQ(TabCaptions(), (QStringList{"Home (2)", "Work (2)"})) << "the other options are applied";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OptionsCommand, ADatabaseMovedToANewFolderGoesOnWorkingThere)
{
    StartWith();
    const QString oldFolder = DocumentsFolder;
    QTemporaryDir root;
    // Held folders end with a slash, so the expected value adds one to the path typed into the
    // dialog.
    const QString newFolder = root.filePath(QStringLiteral("tasks")) + u'/';
    AnswerMoveQuestion(QMessageBox::Yes);

    ASSERT_TRUE(RunOptions(DatabaseFolder(root.filePath(QStringLiteral("tasks")))));
    // Two boxes appear, the move question and then the success notice; no error box comes.
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[0].Caption, QStringLiteral("Message"));
    EXPECT_EQ(Boxes[0].Text, MoveQuestion(newFolder, oldFolder));
    EXPECT_EQ(Boxes[0].Buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(Boxes[1].Caption, QStringLiteral("Message"));
    EXPECT_EQ(Boxes[1].Text, QStringLiteral("Database files have been successfully moved to ") + newFolder);
    EXPECT_EQ(Boxes[1].Icon, QMessageBox::Information);
    EXPECT_EQ(Held().DatabaseFolder, newFolder);
    EXPECT_TRUE(QFile::exists(newFolder + QLatin1String(DbFile::Database)));
    EXPECT_FALSE(QFile::exists(oldFolder + QLatin1String(DbFile::Database)));
    // The old database is kept under an .obsolete suffix rather than deleted.
    EXPECT_TRUE(QFile::exists(oldFolder + QLatin1String(DbFile::Database) + QStringLiteral(".obsolete")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A write made after the move reaches the new folder, and the folder is also stored in the
    // settings.
    EXPECT_EQ(TitleStoredAfterAChange(newFolder), QStringLiteral("Buy oat milk"));
    EXPECT_EQ(ReadSettings().DatabaseFolder, newFolder);
}

TEST_F(OptionsCommand, AMoveOntoAnExistingDatabaseIsRefusedAndTheOldFolderKept)
{
    StartWith();
    const QString oldFolder = DocumentsFolder;
    QTemporaryDir other;
    const QString foreign = other.filePath(QLatin1String(DbFile::Database));
    {
        QFile file(foreign);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content written here is checked afterwards to prove that the move did not overwrite
        // the existing file.
        file.write("another database");
    }
    AnswerMoveQuestion(QMessageBox::Yes);

    ASSERT_TRUE(RunOptions(DatabaseFolder(other.path(), [](TTdOptionDialog& dialog) {
        Child<QRadioButton>(dialog, "rbTabFilter3").setChecked(true); // by category
    })));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Caption, QStringLiteral("Application Error"));
    EXPECT_EQ(Boxes[1].Text,
              QStringLiteral("The file %1 already exists. Database will not be moved").arg(foreign));
    EXPECT_EQ(Held().DatabaseFolder, oldFolder);
    EXPECT_EQ(TabCaptions(), (QStringList{"Home (2)", "Work (2)"})) << "the other options are applied";
    QFile kept(foreign);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("another database"));

    // The write still reaches the database in the old folder.
    EXPECT_EQ(TitleStoredAfterAChange(oldFolder), QStringLiteral("Buy oat milk"));
    EXPECT_EQ(ReadSettings().DatabaseFolder, oldFolder);
}

TEST_F(OptionsCommand, AnsweringNoKeepsTheOldFolderAndEveryOtherChange)
{
    StartWith();
    const QString oldFolder = DocumentsFolder;
    QTemporaryDir other;
    AnswerMoveQuestion(QMessageBox::No);

    ASSERT_TRUE(RunOptions(DatabaseFolder(other.path(), [](TTdOptionDialog& dialog) {
        Tick(dialog, "chkExtraAllTab");
    })));
    ASSERT_EQ(Boxes.size(), 1u);
    // A No answer gives only the question box, with no success or error notice.
    EXPECT_EQ(Boxes[0].Text, MoveQuestion(other.path() + u'/', oldFolder));
    EXPECT_EQ(Held().DatabaseFolder, oldFolder);
    EXPECT_TRUE(Held().ExtraAllTab);
    EXPECT_FALSE(Held().SpecialDbLocation) << "the custom folder flag comes back with the folder";
    // Nothing is copied into the folder that was refused.
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    EXPECT_EQ(TitleStoredAfterAChange(oldFolder), QStringLiteral("Buy oat milk"));
}

TEST_F(OptionsCommand, OnlyAnotherFolderAsksForAMove)
{
    StartWith();
    const QString oldFolder = DocumentsFolder;
    // The file system tells letter case apart: another case is another folder.
    QString otherCase = oldFolder;
    // The test needs the folder path to contain this name; the assertion below stops the test if
    // the replace changed nothing.
    otherCase.replace(QStringLiteral("Vantrel"), QStringLiteral("VANTREL"));
    ASSERT_NE(otherCase, oldFolder);
    // The same folder written with a trailing dot or without its trailing slash is still the same
    // folder and asks nothing. Only the folder in another letter case asks.
    const std::pair<QString, bool> cases[] = {
        {oldFolder, false},
        {oldFolder + QStringLiteral("."), false},
        {oldFolder.chopped(1), false},
        {otherCase, true},
    };
    AnswerMoveQuestion(QMessageBox::No);
    for (const auto& [folder, asks] : cases) {
        SCOPED_TRACE(folder.toStdString());
        Boxes.clear();
        ASSERT_TRUE(RunOptions(DatabaseFolder(folder)));
        EXPECT_EQ(Boxes.size(), asks ? 1u : 0u);
        // Every answer is No, so the held folder always stays the old one, perhaps spelled
        // differently.
        EXPECT_TRUE(SameFolder(Held().DatabaseFolder, oldFolder)) << Held().DatabaseFolder;
    }
    EXPECT_TRUE(QFile::exists(oldFolder + QLatin1String(DbFile::Database)));
}
