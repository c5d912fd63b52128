// A task's link whose picture cannot be read without waiting - a named pipe
// nobody writes to, or an icon file on a share that stops answering - holds
// up neither the start nor the editor's OK: the link shows its type's
// picture until the file's own one has been read.

#include "library/ui/FileIcons.h"
#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/StartedMainForm.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/HeldIconFileReading.h"
#include "tests/support/IconFiles.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString ChildTest = QStringLiteral("LinkPictureChild.StartsAndEditsTheLink");
// The pipe is a task's link when the program starts.
const QString AtStartRole = QStringLiteral("pipe-link-at-start");
// The pipe becomes a task's link in the editor.
const QString InEditorRole = QStringLiteral("pipe-link-in-editor");
const QString PipeName = QStringLiteral("picture.ico");
const QString HeldIconChildTest = QStringLiteral("LinkPictureChild.RunsWhileTheLinksIconFileDoesNotAnswer");
const QString HeldIconRole = QStringLiteral("held-icon-file");
// The windows the child opens while the read waits, each closed again at once.
const char* const WindowsOpenedWhileHeld[] = {"question", "editor", "options"};

QString PipeIn(const QString& folder)
{
    return folder + QLatin1Char('/') + PipeName;
}

// Makes the file the link of the fixture's "Buy milk" in the stored tasks,
// before the program starts.
void StoreMilkLink(const QString& link)
{
    TNexusDbHandler db(DocumentsFolder);
    TTodoHandler todos(db);
    todos.LoadAll();
    for (const auto& todo : todos.List().Tasks())
        if (todo->Title == QStringLiteral("Buy milk")) {
            todo->Association = link;
            todos.DbUpdate(*todo);
        }
}

// The program runs in a child process, so a wait that never ends fails the
// test instead of holding the run up.
TEST(LinkPicture, ALinkToANamedPipeHoldsUpNeitherTheStartNorTheEditor)
{
    // A child that waits for good is ended by its destructor once a report stays out.
    const auto run = [](const QString& role) {
        QTemporaryDir folder;
        ASSERT_EQ(::mkfifo(QFile::encodeName(PipeIn(folder.path())).constData(), 0600), 0);
        ChildProcess::TChild child(ChildTest, role, folder.path());
        ASSERT_EQ(child.WaitForReport(QStringLiteral("started")), QStringLiteral("started"))
            << child.Output().toStdString();
        ASSERT_EQ(child.WaitForReport(QStringLiteral("link ")), QStringLiteral("link ") + PipeIn(folder.path()))
            << child.Output().toStdString();
        EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
    };
    for (const QString& role : {AtStartRole, InEditorRole}) {
        SCOPED_TRACE(role.toStdString());
        run(role);
    }
}

// The program started on folders the parent gave, whose database links a
// task to the parent's pipe or gets that link through the editor.
TEST(LinkPictureChild, StartsAndEditsTheLink)
{
    const QString role = ChildProcess::Role();
    if (role != AtStartRole && role != InEditorRole)
        GTEST_SKIP() << "runs only as the child of another test";
    const QString pipe = PipeIn(ChildProcess::Folder());
    const AppFolders folders(ChildProcess::Folder());
    MainFormFixture::WriteSettings([](TTdAppOptions& o) { o.DisplayImageAssociation = true; });
    MainFormFixture::WriteFixtureDatabase();
    if (role == AtStartRole)
        StoreMilkLink(pipe);

    const TCommonModule images;
    const TScopedMessageBoxFunction boxes([](const TMessageRequest& request) {
        ChildProcess::Report(QStringLiteral("box ") + request.Text);
        return QMessageBox::Ok;
    });
    TTodoMainForm form({.Services = TTodoAppServices::Standard(),
                        .SingleInstance = false,
                        .SystemTrayAvailable = [] { return false; }});
    ASSERT_EQ(form.FormCreate(), TTodoMainForm::TStartResult::Started);
    form.show();
    ChildProcess::Report(QStringLiteral("started"));

    TTodo* milk = nullptr;
    for (const auto& todo : form.TodoApp()->FTodos->List().Tasks())
        if (todo->Title == QStringLiteral("Buy milk"))
            milk = todo.get();
    ASSERT_NE(milk, nullptr);
    if (role == InEditorRole) {
        form.Tree()->SelectTodo(milk);
        QTimer::singleShot(0, [&pipe] {
            auto* const editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->findChild<QLineEdit*>(QStringLiteral("txtAssociation"))->setText(pipe);
            editor->findChild<QAbstractButton*>(QStringLiteral("CmdOK"))->click();
        });
        form.findChild<QAction*>(QStringLiteral("acEditTodo"))->trigger();
    }
    ChildProcess::Report(QStringLiteral("link ") + milk->Association);
}

// While the read of a link's icon file waits, the window's message boxes,
// dialogs and end go on: nothing that waits for the file holds what they need.
TEST(LinkPicture, AnIconFileThatDoesNotAnswerHoldsUpNeitherTheWindowsNorTheEnd)
{
    QTemporaryDir folder;
    ChildProcess::TChild child(HeldIconChildTest, HeldIconRole, folder.path());
    ASSERT_EQ(child.WaitForReport(QStringLiteral("held")), QStringLiteral("held")) << child.Output().toStdString();
    for (const char* window : WindowsOpenedWhileHeld) {
        const QString opened = QStringLiteral("opened ") + QLatin1String(window);
        ASSERT_EQ(child.WaitForReport(opened), opened) << child.Output().toStdString();
    }
    ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();
    child.SendSignal(SIGTERM);
    EXPECT_EQ(child.WaitForReport(QStringLiteral("ended")), QStringLiteral("ended")) << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
}

// The program as main() runs it, its "Buy milk" linked to an icon file whose
// reads wait past the program's end, as a share that never answers again.
// The question, the editor and Options each open and are closed again.
TEST(LinkPictureChild, RunsWhileTheLinksIconFileDoesNotAnswer)
{
    if (ChildProcess::Role() != HeldIconRole)
        GTEST_SKIP() << "runs only as the child of another test";
    const AppFolders folders(ChildProcess::Folder());
    const TIconFiles files;
    // Never let go: the read is still out when the program ends.
    static const THeldIconFileReading* const held = new THeldIconFileReading(files.Yellow);
    MainFormFixture::WriteSettings([](TTdAppOptions& o) { o.DisplayImageAssociation = true; });
    MainFormFixture::WriteFixtureDatabase();
    StoreMilkLink(files.Yellow);

    const TCommonModule images;
    const TTerminationSignals terminationSignals;
    TTodoMainForm form({.Services = TTodoAppServices::Standard(),
                        .SingleInstance = false,
                        .SystemTrayAvailable = [] { return false; }});
    ASSERT_EQ(form.FormCreate(), TTodoMainForm::TStartResult::Started);
    const TProgramEnd programEnd(form, terminationSignals);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([] { return held->Held() == 1; }));
    ChildProcess::Report(QStringLiteral("held"));

    for (const auto& todo : form.TodoApp()->FTodos->List().Tasks())
        if (todo->Title == QStringLiteral("Buy milk"))
            form.Tree()->SelectTodo(todo.get());
    const std::pair<const char*, const char*> commands[] = {
        {WindowsOpenedWhileHeld[0], "acDeleteTodo"},
        {WindowsOpenedWhileHeld[1], "acEditTodo"},
        {WindowsOpenedWhileHeld[2], "acEditTodoOptions"},
    };
    for (const auto& [window, action] : commands) {
        QTimer::singleShot(0, [window = window] {
            auto* const dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ChildProcess::Report(QStringLiteral("opened ") + QLatin1String(window));
            dialog->reject();
        });
        form.findChild<QAction*>(QLatin1String(action))->trigger();
    }
    ChildProcess::Report(QStringLiteral("ready"));
    QApplication::exec();
    ChildProcess::Report(QStringLiteral("ended"));
}

class LinkPictureTest : public StartedMainFormTest {
protected:
    // The picture the tree shows in the milk task's link column.
    QImage MilkLinkPicture() const
    {
        const QIcon icon = Cell(QStringLiteral("Buy milk"), TodoColumn::Link).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    static QImage Filled(const QColor& colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        return image;
    }

    static QImage TypePicture(const QString& fileName)
    {
        QIcon small;
        GetFileIcons(fileName, nullptr, &small);
        return small.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // Gives the milk task its link through the task editor's OK.
    void LinkMilkInEditor(const QString& fileName)
    {
        Tree().SelectTodo(Task(QStringLiteral("Buy milk")));
        QTimer::singleShot(0, [&fileName] {
            auto* const editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            editor->findChild<QLineEdit*>(QStringLiteral("txtAssociation"))->setText(fileName);
            editor->findChild<QAbstractButton*>(QStringLiteral("CmdOK"))->click();
        });
        Action("acEditTodo")->trigger();
    }
};

TEST_F(LinkPictureTest, AnIconFileThatDoesNotAnswerShowsItsTypeUntilItsOwnPictureIsRead)
{
    const TIconFiles files;

    struct Case {
        const char* name;
        QString link;
        bool inEditor;
        // The picture once the file has answered; the type's when it holds none.
        std::optional<QImage> ownPicture;
        // A missing file has nothing to read, let alone to wait for.
        bool read = true;
    };
    const Case cases[] = {
        {"icon file at start", files.Yellow, false, Filled(Qt::yellow)},
        {"icon file in the editor", files.Yellow, true, Filled(Qt::yellow)},
        {"damaged icon file at start", files.Damaged, false, std::nullopt},
        {"damaged icon file in the editor", files.Damaged, true, std::nullopt},
        {"missing icon file at start", files.Missing, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THeldIconFileReading held(c.link);
        StartShown([](TTdAppOptions& o) { o.DisplayImageAssociation = true; }, false, [&c] {
            if (!c.inEditor)
                StoreMilkLink(c.link);
        });
        if (c.inEditor)
            LinkMilkInEditor(c.link);
        ASSERT_EQ(Task(QStringLiteral("Buy milk"))->Association, c.link);

        // The start and the editor's OK returned while the file did not answer.
        EXPECT_FALSE(held.ReadOnGuiThread());
        if (c.read) {
            ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Held() == 1; }));
        }
        EXPECT_EQ(MilkLinkPicture(), TypePicture(c.link));

        held.Release();
        if (c.read) {
            ASSERT_TRUE(QTest::qWaitFor([&held] { return held.Ended() == 1; }));
        }
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(MilkLinkPicture(), c.ownPicture.value_or(TypePicture(c.link)));
    }
}

} // namespace
