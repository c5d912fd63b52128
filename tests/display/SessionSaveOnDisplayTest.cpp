// The desktop's session manager asks running programs to save more often
// than the login ends: at a checkpoint, and at a logout that another program
// or the user may still cancel. The program stores what is typed and goes
// on; it ends, in order and with everything stored, only when the login
// ends. The program runs in a child process that finds a real session
// manager of the test through SESSION_MANAGER, as on the desktop.

#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/data/AppHandlerTestSupport.h"
#include "tests/display/TestSessionManager.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/ProgramOnDesktop.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/QStringPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <SQLiteCpp/SQLiteCpp.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const QString ChildTest = QStringLiteral("SessionSaveChild.RunsUntilTheLoginEnds");
const QString Role = QStringLiteral("session-save");
const QString Typed = QStringLiteral("Bring bread");
const QString TypedAfterTheSave = QStringLiteral(" and butter");

// The notes of "Buy milk" as the database holds them, read as another
// program would while the program runs.
QString StoredNotes(const QString& databaseFolder)
{
    SQLite::Database db(QFile::encodeName(QDir(databaseFolder).filePath(QLatin1String(DbFile::Database))).toStdString(),
                        SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT sTdoNotes FROM Todos WHERE sTdoTitle = 'Buy milk'");
    return query.executeStep() ? QString::fromStdString(query.getColumn(0).getString()) : QStringLiteral("<none>");
}

// Runs the program until the end of the login, with one save request that
// is not the end before it.
void RunWithASaveRequest(const std::function<bool(TTestSessionManager&)>& request)
{
    QTemporaryDir folder;
    TTestSessionManager manager;
    ASSERT_TRUE(manager.Error().isEmpty()) << manager.Error().toStdString();
    ChildProcess::TChild child(ChildTest, Role, folder.path());
    ASSERT_TRUE(manager.WaitForClient()) << child.Output().toStdString();
    const QString settingsFile = child.WaitForReport(QStringLiteral("settings ")).mid(9);
    const QString databaseFolder = child.WaitForReport(QStringLiteral("database ")).mid(9);
    ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();

    // The typing is stored, and the program runs on: it takes more typing
    // and answers the next request.
    ASSERT_TRUE(request(manager)) << child.Output().toStdString();
    EXPECT_EQ(StoredNotes(databaseFolder), Typed);
    ASSERT_EQ(child.WaitForReport(QStringLiteral("typed")), QStringLiteral("typed more"))
        << child.Output().toStdString();
    ASSERT_TRUE(manager.Save(false)) << "the program runs on after the save request: " << child.Output().toStdString();

    // The logout: save, then the end of the login.
    ASSERT_TRUE(manager.Save(true)) << child.Output().toStdString();
    manager.Die();
    EXPECT_EQ(child.WaitForReport(QStringLiteral("ended")), QStringLiteral("ended without a question"))
        << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();

    // It ended in order: everything typed stored, the setting changed in the
    // run written, the database closed.
    EXPECT_EQ(StoredNotes(databaseFolder), Typed + TypedAfterTheSave);
    TTdAppOptionsHandler settings(settingsFile, {QSize(1280, 1024), databaseFolder});
    settings.LoadFromIni(true);
    EXPECT_EQ(settings.Options.QuickFilterMode, GroupMode::Category);
    EXPECT_FALSE(QDir(databaseFolder).exists(QLatin1String(DbFile::Lock)));
}

TEST(SessionSave, ASaveRequestStoresTheTypingAndTheProgramGoesOnUntilTheLoginEnds)
{
    struct Case {
        const char* name;
        std::function<bool(TTestSessionManager&)> request;
    };
    const Case cases[] = {
        {"a checkpoint", [](TTestSessionManager& manager) { return manager.Save(false); }},
        {"a logout that is cancelled",
         [](TTestSessionManager& manager) {
             const bool saved = manager.Save(true);
             manager.CancelShutdown();
             return saved;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWithASaveRequest(c.request);
    }
}

// The program as it runs on the desktop, asking before it quits, with the
// notes pane being typed into when the session manager's requests come.
TEST(SessionSaveChild, RunsUntilTheLoginEnds)
{
    if (ChildProcess::Role() != Role)
        GTEST_SKIP() << "runs only as the child of another test";
    const AppFolders folders(ChildProcess::Folder());
    TProgramOnDesktop program;
    ASSERT_NO_FATAL_FAILURE(program.StartTypingNotes(Typed));
    QPlainTextEdit* const notes = program.Notes;

    // After the first save request the user types on.
    bool saved = false;
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, notes, [&saved, notes](QSessionManager&) {
        if (std::exchange(saved, true))
            return;
        QTimer::singleShot(0, notes, [notes] {
            QTest::keyClicks(notes, TypedAfterTheSave);
            ChildProcess::Report(QStringLiteral("typed more"));
        });
    });
    ChildProcess::Report(QStringLiteral("settings ") + folders.SettingsFile());
    ChildProcess::Report(QStringLiteral("database ") + DocumentsFolder);
    ChildProcess::Report(QStringLiteral("ready"));
    QApplication::exec();
    ChildProcess::Report(program.EndReport());
}

} // namespace
