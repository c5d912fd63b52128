// A change of the database folder that the user declines or that fails, in
// every direction between the default folder and folders of the user's
// choosing, run in a child process to the program's end: afterwards the
// settings say where the database is as they did before, nothing of the
// move is left in the target, and the next start opens the database with
// every task.
#include "data/DatabaseFiles.h"
#include "dialogs/OptionsDialog.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/mainwindow/DialogCommandsFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QStringPrinter.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>

namespace {

const QString ChildTest = QStringLiteral("DatabaseFolderChangeChild.ChangesTheFolder");
const QString RolePrefix = QStringLiteral("folder-change");

// How the change ends.
enum class TEnding { AnswerNo, TargetHoldsADatabase, CopyFails, SettingsUnwritable, SessionEnds };
struct TEndingCase {
    TEnding Ending;
    const char* Name;
    QString Error; // a part of the error the window shows; none when it shows none
};
const TEndingCase Endings[] = {
    {TEnding::AnswerNo, "answer No", {}},
    {TEnding::TargetHoldsADatabase, "the target holds a database", QStringLiteral("already exists")},
    {TEnding::CopyFails, "the copy fails", QStringLiteral("Cannot write file")},
    {TEnding::SettingsUnwritable, "the settings file cannot be written", QStringLiteral("orvex.ini")},
    {TEnding::SessionEnds, "SIGTERM while the question is open", {}},
};

// The folders a change goes between: the default one, or one of two the user chose.
enum class TFolder { Default, Custom, Other };
struct TDirection {
    TFolder From;
    TFolder To;
    const char* Name;
};
const TDirection Directions[] = {
    {TFolder::Custom, TFolder::Default, "custom to default"},
    {TFolder::Default, TFolder::Other, "default to custom"},
    {TFolder::Custom, TFolder::Other, "custom to custom"},
};

// Tasks with long notes, so that the database is larger than the disk a
// failing copy finds, while a reopened database still gets its journals.
constexpr int PaddingTasks = 24;
constexpr int EveryTask = 4 + PaddingTasks;
constexpr rlim_t FullDiskBytes = 64 * 1024;

TDatabasePlace PlaceOf(TFolder folder, const QString& root, const QString& documents)
{
    switch (folder) {
    case TFolder::Default: return {false, documents};
    case TFolder::Custom: return {true, root + QStringLiteral("/custom/")};
    case TFolder::Other: return {true, root + QStringLiteral("/other/")};
    }
    return {};
}

QString RoleOf(TEnding ending, const TDirection& direction)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(RolePrefix)
        .arg(int(ending))
        .arg(int(direction.From))
        .arg(int(direction.To));
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

void AddPaddingTasks(const QString& folder)
{
    TNexusDbHandler db(folder);
    TTodoHandler todos(db);
    todos.LoadAll();
    for (int i = 1; i <= PaddingTasks; ++i) {
        TTodo task;
        task.Title = QStringLiteral("Padding %1").arg(i);
        task.Notes = QString(4000, QLatin1Char('x'));
        todos.DbInsert(task, QLatin1String(TodoTable::Live), true);
    }
}

// The next start, on the folders the child used.
struct TNextStart : MainFormFixture {
    explicit TNextStart(const QString& root)
    {
        UseFoldersIn(root);
        Start();
    }
};

} // namespace

TEST(DatabaseFolderChange, ADeclinedOrFailedChangeLeavesTheSettingsNamingTheDatabase)
{
    for (const auto& [ending, endingName, error] : Endings) {
        for (const TDirection& direction : Directions) {
            SCOPED_TRACE(std::string(endingName) + ", " + direction.Name);
            QTemporaryDir root;
            ChildProcess::TChild child(ChildTest, RoleOf(ending, direction), root.path());
            const QString settingsFile = child.WaitForReport(QStringLiteral("settings ")).mid(9);
            const QString documents = child.WaitForReport(QStringLiteral("documents ")).mid(10);
            if (ending == TEnding::SessionEnds) {
                ASSERT_EQ(child.WaitForReport(QStringLiteral("question")), QStringLiteral("question open"))
                    << child.Output().toStdString();
                child.SendSignal(SIGTERM);
            }
            EXPECT_EQ(child.WaitForReport(QStringLiteral("ended")), QStringLiteral("ended"))
                << child.Output().toStdString();
            EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
            ASSERT_FALSE(settingsFile.isEmpty()) << child.Output().toStdString();
            const QStringList errors = child.Reports(QStringLiteral("error "));
            if (error.isEmpty()) {
                EXPECT_EQ(errors, QStringList());
            } else {
                ASSERT_EQ(errors.size(), 1) << child.Output().toStdString();
                EXPECT_TRUE(errors[0].contains(error)) << errors[0].toStdString();
            }

            const TDatabasePlace from = PlaceOf(direction.From, root.path(), documents);
            const TDatabasePlace to = PlaceOf(direction.To, root.path(), documents);
            TTdAppOptionsHandler settings(settingsFile, {QSize(1280, 1024), documents});
            settings.LoadFromIni(true);
            EXPECT_EQ(settings.Options.SpecialDbLocation, from.SpecialDbLocation);
            EXPECT_EQ(settings.Options.DatabaseFolder, from.DatabaseFolder);
            EXPECT_EQ(EntriesOf(to.DatabaseFolder),
                      ending == TEnding::TargetHoldsADatabase ? QStringList{QLatin1String(DbFile::Database)}
                                                              : QStringList())
                << "nothing of the move is left in the target";

            const TNextStart next(root.path());
            EXPECT_EQ(next.Result, TTodoMainForm::TStartResult::Started)
                << (next.Boxes.empty() ? std::string() : next.Boxes.back().Text.toStdString());
            if (next.Result != TTodoMainForm::TStartResult::Started)
                continue;
            EXPECT_TRUE(SameFolder(next.Form->TodoApp()->FNexusDb->Folder(), from.DatabaseFolder))
                << next.Form->TodoApp()->FNexusDb->Folder().toStdString();
            EXPECT_EQ(next.Form->TodoApp()->FTodos->List().Count(), EveryTask);
        }
    }
}

// --- the child -------------------------------------------------------------------

// The program as it runs on the desktop, on a database in the direction's
// first folder: the options name the second one, and the change ends as
// the role says. The window then closes, or the signal ends the program.
TEST(DatabaseFolderChangeChild, ChangesTheFolder)
{
    const QStringList role = ChildProcess::Role().split(QLatin1Char(' '));
    if (role.size() != 4 || role[0] != RolePrefix)
        GTEST_SKIP() << "runs only as the child of another test";
    const auto ending = TEnding(role[1].toInt());
    const QString root = ChildProcess::Folder();
    UseFoldersIn(root);
    const TDatabasePlace from = PlaceOf(TFolder(role[2].toInt()), root, DocumentsFolder);
    const TDatabasePlace to = PlaceOf(TFolder(role[3].toInt()), root, DocumentsFolder);

    MainFormFixture::WriteSettings([&from](TTdAppOptions& o) { o.SetDatabasePlace(from); });
    MainFormFixture::WriteFixtureDatabase(from.DatabaseFolder);
    AddPaddingTasks(from.DatabaseFolder);
    if (ending == TEnding::TargetHoldsADatabase) {
        ASSERT_TRUE(QDir().mkpath(to.DatabaseFolder));
        QFile other(to.DatabaseFolder + QLatin1String(DbFile::Database));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("another database");
    }
    // A file where the settings folder would be: the settings cannot be written there.
    const QString blocker = root + QStringLiteral("/not-a-folder");
    {
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ChildProcess::Report(QStringLiteral("settings ") + AppDataFolder + QLatin1String(SettingsFileName));
    ChildProcess::Report(QStringLiteral("documents ") + DocumentsFolder);

    const TCommonModule images;
    const TTerminationSignals terminationSignals;
    TTodoMainForm form({.Services = TTodoAppServices::Standard(),
                        .SingleInstance = false,
                        .SystemTrayAvailable = [] { return false; }});
    const TProgramEnd programEnd(form, terminationSignals);
    std::unique_ptr<TFileSizeLimit> fullDisk;
    const TScopedMessageBoxFunction answers([&](const TMessageRequest& request) {
        if (request.Icon == QMessageBox::Critical)
            ChildProcess::Report(QStringLiteral("error ") + request.Text.simplified());
        if (request.Icon != QMessageBox::Question)
            return QMessageBox::Ok;
        switch (ending) {
        case TEnding::AnswerNo: return QMessageBox::No;
        case TEnding::SessionEnds: {
            // Open until the signal has been handled; then the box is gone unanswered.
            QEventLoop open;
            QObject::connect(&terminationSignals, &TTerminationSignals::TerminationRequested, &open,
                             [&open] { QTimer::singleShot(0, &open, &QEventLoop::quit); });
            ChildProcess::Report(QStringLiteral("question open"));
            open.exec();
            return QMessageBox::NoButton;
        }
        case TEnding::CopyFails: fullDisk = std::make_unique<TFileSizeLimit>(FullDiskBytes); break;
        case TEnding::SettingsUnwritable:
            form.TodoApp()->FOptions->IniFileName = blocker + QStringLiteral("/orvex.ini");
            break;
        case TEnding::TargetHoldsADatabase: break;
        }
        return QMessageBox::Yes;
    });
    ASSERT_EQ(form.FormCreate(), TTodoMainForm::TStartResult::Started);
    form.show();

    QTimer::singleShot(0, &form, [&] {
        const QString settingsFile = form.TodoApp()->FOptions->IniFileName;
        {
            const TModalAnswer<TTdOptionDialog> change([&to](TTdOptionDialog& dialog) {
                Child<QCheckBox>(dialog, "chkSpecialDbLocation").setChecked(to.SpecialDbLocation);
                if (to.SpecialDbLocation)
                    Child<QLineEdit>(dialog, "txtDatabaseFolder").setText(to.DatabaseFolder);
                Click(dialog, "CmdOK");
            });
            Child<QAction>(form, "acEditTodoOptions").trigger();
        }
        // The disk has room again and the settings file can be written: the
        // end of the program writes what the options hold.
        fullDisk.reset();
        form.TodoApp()->FOptions->IniFileName = settingsFile;
        if (!programEnd.Requested())
            form.close();
    });
    QApplication::exec();
    ChildProcess::Report(QStringLiteral("ended"));
}
