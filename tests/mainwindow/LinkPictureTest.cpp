// A task's link whose picture cannot be read without waiting - a named pipe
// nobody writes to, named like an icon file - holds up neither the start
// nor the editor's OK. The program runs in a child process, so a wait that
// never ends fails the test instead of holding the run up.

#include "tests/data/AppHandlerTestSupport.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QStringPrinter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString ChildTest = QStringLiteral("LinkPictureChild.StartsAndEditsTheLink");
// The pipe is a task's link when the program starts.
const QString AtStartRole = QStringLiteral("pipe-link-at-start");
// The pipe becomes a task's link in the editor.
const QString InEditorRole = QStringLiteral("pipe-link-in-editor");
const QString PipeName = QStringLiteral("picture.ico");

QString PipeIn(const QString& folder)
{
    return folder + QLatin1Char('/') + PipeName;
}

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
    if (role == AtStartRole) {
        TNexusDbHandler db(DocumentsFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        for (const auto& todo : todos.List().Tasks())
            if (todo->Title == QStringLiteral("Buy milk")) {
                todo->Association = pipe;
                todos.DbUpdate(*todo);
            }
    }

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

} // namespace
