#include "mainwindow/ProgramEnd.h"
#include "mainwindow/TaskTreeView.h"
#include "mainwindow/TerminationSignals.h"
#include "tests/mainwindow/MainFormFixture.h"
#include "tests/mainwindow/ProgramOnDesktop.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ChildProcess.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

const QString SessionEndRole = QStringLiteral("session-end");
// The same, with the task editor open on a new task when the signal comes.
const QString SessionEndInDialogRole = QStringLiteral("session-end-in-dialog");
// The program as it starts, with the signal coming while the start-up's
// message box about a failed backup is open.
const QString StartUpBoxChildTest = QStringLiteral("SessionEndChild.StartsWithABackupFailure");
const QString StartUpBoxRole = QStringLiteral("session-end-at-start-up-box");

struct EndedRun {
    QString SettingsFile;
    QString DatabaseFolder;
    QString Ending;
};

// Starts the program in a child on its own folders, waits until it has
// changed a setting and typed notes, sends the signal and waits for its end.
EndedRun RunUntilSignalled(const QString& folder, int signalNumber, const QString& role)
{
    ChildProcess::TChild child(QStringLiteral("SessionEndChild.RunsUntilTheSessionEnds"), role, folder);
    EndedRun run;
    run.SettingsFile = child.WaitForReport(QStringLiteral("settings ")).mid(9);
    run.DatabaseFolder = child.WaitForReport(QStringLiteral("database ")).mid(9);
    EXPECT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();
    child.SendSignal(signalNumber);
    run.Ending = child.WaitForReport(QStringLiteral("ended"));
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
    return run;
}

TEST(SessionEnd, ASignalFromTheDesktopEndsTheProgramInOrder)
{
    struct Case {
        int SignalNumber;
        QString Role;
    };
    std::vector<Case> cases;
    for (const int signalNumber : TTerminationSignals::Handled)
        cases.push_back({signalNumber, SessionEndRole});
    cases.push_back({SIGTERM, SessionEndInDialogRole});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Role.toStdString() + ' ' + std::to_string(c.SignalNumber));
        QTemporaryDir folder;
        const EndedRun run = RunUntilSignalled(folder.path(), c.SignalNumber, c.Role);
        ASSERT_FALSE(run.SettingsFile.isEmpty());
        EXPECT_EQ(run.Ending, QStringLiteral("ended without a question"));

        // The database was closed and its lock released.
        const QDir database(run.DatabaseFolder);
        for (const char* left : {"Vantrel.db-wal", "Vantrel.db-shm", DbFile::Lock})
            EXPECT_FALSE(database.exists(QLatin1String(left))) << left;

        // The setting changed in the run was saved.
        TTdAppOptionsHandler settings(run.SettingsFile, {QSize(1280, 1024), run.DatabaseFolder});
        settings.LoadFromIni(true);
        EXPECT_EQ(settings.Options.QuickFilterMode, GroupMode::Category);

        // The notes being typed were stored.
        TNexusDbHandler db(run.DatabaseFolder);
        TTodoHandler todos(db);
        todos.LoadAll();
        const TTodo* milk = nullptr;
        for (const auto& todo : todos.List().Tasks())
            if (todo->Title == QStringLiteral("Buy milk"))
                milk = todo.get();
        ASSERT_NE(milk, nullptr);
        EXPECT_EQ(milk->Notes, QStringLiteral("Bring bread"));
    }
}

// A signal that comes while a start-up message box waits for the user is
// not lost with the box's own event loop: once the box is gone the program
// ends in order, instead of running on as if nothing had happened.
TEST(SessionEnd, ASignalWhileAStartUpMessageBoxIsOpenEndsTheProgramOnceTheBoxIsGone)
{
    for (const int signalNumber : TTerminationSignals::Handled) {
        SCOPED_TRACE(signalNumber);
        QTemporaryDir folder;
        ChildProcess::TChild child(StartUpBoxChildTest, StartUpBoxRole, folder.path());
        const QString database = child.WaitForReport(QStringLiteral("database ")).mid(9);
        ASSERT_EQ(child.WaitForReport(QStringLiteral("box")), QStringLiteral("box open")) << child.Output().toStdString();
        child.SendSignal(signalNumber);
        EXPECT_EQ(child.WaitForReport(QStringLiteral("ended")), QStringLiteral("ended after the start-up"))
            << child.Output().toStdString();
        EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
        EXPECT_FALSE(QDir(database).exists(QLatin1String(DbFile::Lock))) << "the database was closed";
    }
}

extern "C" void EarlierHandler(int) {}

TEST(TerminationSignals, ASignalArrivesOnTheEventLoopAndTheEarlierHandlingComesBack)
{
    for (const int signalNumber : TTerminationSignals::Handled) {
        SCOPED_TRACE(signalNumber);
        struct sigaction earlier {};
        earlier.sa_handler = EarlierHandler;
        struct sigaction before {};
        ASSERT_EQ(::sigaction(signalNumber, &earlier, &before), 0);
        {
            const TTerminationSignals termination;
            QSignalSpy requested(&termination, &TTerminationSignals::TerminationRequested);
            ::raise(signalNumber);
            ::raise(signalNumber);
            ASSERT_TRUE(requested.wait(10000));
            EXPECT_EQ(requested.count(), 1) << "signals read together ask once";
        }
        struct sigaction after {};
        ASSERT_EQ(::sigaction(signalNumber, &before, &after), 0);
        EXPECT_EQ(after.sa_handler, &EarlierHandler);
    }
}

// Started through nohup, or as a background job of a shell, the program
// keeps the terminal's signals ignored as its starter asked; a desktop's
// SIGTERM still ends it in order. A write over the file-size limit fails
// instead of ending the program, for as long as the object lives.
TEST(TerminationSignals, ASignalTheProgramWasStartedToIgnoreStaysIgnored)
{
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    const auto disposition = [](int signalNumber) {
        struct sigaction now {};
        ::sigaction(signalNumber, nullptr, &now);
        return now.sa_handler;
    };
    for (const int ignored : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(ignored);
        struct sigaction before {};
        ASSERT_EQ(::sigaction(ignored, &ignore, &before), 0);
        struct sigaction fileSizeBefore {};
        ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &fileSizeBefore), 0);
        {
            const TTerminationSignals termination;
            EXPECT_EQ(disposition(ignored), SIG_IGN);
            EXPECT_EQ(disposition(SIGXFSZ), SIG_IGN);
            QSignalSpy requested(&termination, &TTerminationSignals::TerminationRequested);
            ::raise(SIGTERM);
            EXPECT_TRUE(requested.wait(10000));
        }
        EXPECT_EQ(disposition(ignored), SIG_IGN);
        EXPECT_EQ(disposition(SIGXFSZ), fileSizeBefore.sa_handler);
        ASSERT_EQ(::sigaction(ignored, &before, nullptr), 0);
    }
}

// The program as it runs on the desktop: the window started on real
// settings and database files, asking before it quits, with the signals
// wired as at program start.
TEST(SessionEndChild, RunsUntilTheSessionEnds)
{
    const QString role = ChildProcess::Role();
    if (role != SessionEndRole && role != SessionEndInDialogRole)
        GTEST_SKIP() << "runs only as the child of another test";

    const QString folder = ChildProcess::Folder();
    UseFoldersIn(folder);
    TProgramOnDesktop program;
    ASSERT_NO_FATAL_FAILURE(program.StartTypingNotes(QStringLiteral("Bring bread")));

    ChildProcess::Report(QStringLiteral("settings ") + AppDataFolder + QLatin1String(SettingsFileName));
    ChildProcess::Report(QStringLiteral("database ") + DocumentsFolder);
    QTimer editorOpen;
    if (role == SessionEndInDialogRole) {
        // The editor runs its own event loop; the signal has to end that one too.
        QTimer::singleShot(0, &*program.Form, [&program] {
            program.Form->findChild<QAction*>(QStringLiteral("acAddTodo"))->trigger();
        });
        QObject::connect(&editorOpen, &QTimer::timeout, [&editorOpen] {
            if (QApplication::activeModalWidget()) {
                editorOpen.stop();
                ChildProcess::Report(QStringLiteral("ready"));
            }
        });
        editorOpen.start(10);
    } else {
        ChildProcess::Report(QStringLiteral("ready"));
    }
    QApplication::exec();
    ChildProcess::Report(program.EndReport());
}

// Started as main() starts the program, on settings whose backup fails. The
// message box stands in for the real one: it stays open until the signal
// has been handled, and then the user closes it.
TEST(SessionEndChild, StartsWithABackupFailure)
{
    if (ChildProcess::Role() != StartUpBoxRole)
        GTEST_SKIP() << "runs only as the child of another test";

    const QString folder = ChildProcess::Folder();
    UseFoldersIn(folder);
    const QString blocker = folder + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    MainFormFixture::WriteSettings([&blocker](TTdAppOptions& o) {
        o.AutoBackup = true;
        o.BackupFolder = blocker + QStringLiteral("/backups/");
    });
    MainFormFixture::WriteFixtureDatabase();
    ChildProcess::Report(QStringLiteral("database ") + DocumentsFolder);

    const TTerminationSignals terminationSignals;
    const TCommonModule images;
    const TScopedMessageBoxFunction box([&terminationSignals](const TMessageRequest& request) {
        if (!request.Text.startsWith(QStringLiteral("Backup failure: ")))
            return QMessageBox::Ok;
        QEventLoop open;
        // Closed by the user after the signal has been handled in its loop.
        QObject::connect(&terminationSignals, &TTerminationSignals::TerminationRequested, &open,
                         [&open] { QTimer::singleShot(0, &open, &QEventLoop::quit); });
        ChildProcess::Report(QStringLiteral("box open"));
        open.exec();
        return QMessageBox::Ok;
    });
    TTodoMainForm form({.Services = TTodoAppServices::Standard(),
                        .SingleInstance = false,
                        .SystemTrayAvailable = [] { return false; }});
    const TProgramEnd programEnd(form, terminationSignals);
    ASSERT_EQ(form.FormCreate(), TTodoMainForm::TStartResult::Started);
    if (programEnd.Requested()) {
        ChildProcess::Report(QStringLiteral("ended after the start-up"));
        return;
    }
    // The program as it would run on; bounded, so the parent hears of it.
    form.show();
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QApplication::exec();
    ChildProcess::Report(QStringLiteral("ended while running on"));
}

} // namespace
