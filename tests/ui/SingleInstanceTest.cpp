/*
 * Tests the single-instance guard end to end: a guard built from a settings folder and the
 * application name takes a lock file, CheckSingleInstance decides whether this copy goes on or
 * ends, and a copy that ends shows one notice and asks the running copy, over a local socket, to
 * raise its window. In-process tests put two guards on one folder. Others start this same
 * executable again as a child process that plays the first copy, so crashes and stopped processes
 * are real. RecordedNotices replaces the message box, and RunningCopy wires a guard to a window
 * the way the program does.
 */
#include "library/ui/SingleInstance.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedEnvironment.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString AppName = QStringLiteral("Vantrel");

// Stands in for the message box and remembers what it was asked to show.
struct RecordedNotices {
    // Pairs of caption and text in call order; tests count them to check the notice was shown
    // exactly once or not at all.
    std::vector<std::pair<QString, QString>> shown;

    // The callable captures this, so the RecordedNotices object must outlive every check that is
    // given the callable; each test keeps it alive to the end of its scope.
    TInstanceNotice notice()
    {
        return [this](const QString& caption, const QString& text) { shown.emplace_back(caption, text); };
    }
};

// The program's main window as the running copy would wire it.
struct RunningCopy {
    explicit RunningCopy(const QString& folder)
        : guard(folder, AppName)
    {
        // The result is only stored here; each test asserts on it, since a constructor cannot fail
        // a test.
        check = CheckSingleInstance(guard, AppName, notices.notice());
        // Using the window as context ties the connection to the widget; members are destroyed in
        // reverse order, so the window goes before the guard.
        QObject::connect(&guard, &TSingleInstanceGuard::ActivationRequested, &window,
                         [this] { BringWindowToFront(&window); });
        // Starting minimised lets tests prove an activation ran: afterwards isMinimized() is
        // false.
        window.showMinimized();
    }

    TSingleInstanceGuard guard;
    RecordedNotices notices;
    // Overwritten in the constructor body; the default only matters if the body is changed.
    TInstanceCheck check = TInstanceCheck::Continue;
    QWidget window;
};

class SingleInstanceTest : public testing::Test {
protected:
    // A fresh temporary folder per test, so lock files and sockets never carry over from one test
    // to the next.
    QTemporaryDir settings;
};

TEST_F(SingleInstanceTest, OnlyCopyStartsQuietlyAndReleasesTheLockAtItsEnd)
{
    RecordedNotices notices;
    QString lockFile;
    {
        TSingleInstanceGuard guard(settings.path(), AppName);
        EXPECT_EQ(CheckSingleInstance(guard, AppName, notices.notice()), TInstanceCheck::Continue);
        lockFile = guard.LockFilePath();
        EXPECT_TRUE(QFileInfo::exists(lockFile));
        // Claiming again on the guard that already holds the lock must still report FirstCopy and
        // not see its own lock as another copy's.
        EXPECT_EQ(guard.Claim(), TSingleInstanceGuard::TClaim::FirstCopy) << "a second check keeps the lock";
    }
    // Leaving the block destroyed the guard, which must remove the lock file.
    EXPECT_FALSE(QFileInfo::exists(lockFile));

    // A guard built after the release must go on quietly, as the first copy did.
    TSingleInstanceGuard restarted(settings.path(), AppName);
    EXPECT_EQ(CheckSingleInstance(restarted, AppName, notices.notice()), TInstanceCheck::Continue);
    EXPECT_TRUE(notices.shown.empty());
}

TEST_F(SingleInstanceTest, SecondCopyIsToldOnceAndBringsTheFirstForward)
{
    RunningCopy first(settings.path());
    ASSERT_EQ(first.check, TInstanceCheck::Continue);
    // The spy is made before the second copy checks, so an activation that arrives during the
    // check is counted.
    QSignalSpy activations(&first.guard, &TSingleInstanceGuard::ActivationRequested);

    TSingleInstanceGuard second(settings.path(), AppName);
    RecordedNotices notices;
    // A caption that differs from AppName shows the notice caption comes from this argument, not
    // from the guard's name.
    EXPECT_EQ(CheckSingleInstance(second, QStringLiteral("Vantrel title"), notices.notice()),
              TInstanceCheck::EndThisCopy);

    ASSERT_EQ(notices.shown.size(), 1u);
    EXPECT_EQ(notices.shown[0].first, QStringLiteral("Vantrel title"));
    // The first copy lives in this process, so the holder's pid in the notice is this test's own
    // pid.
    EXPECT_TRUE(notices.shown[0].second.startsWith(
        QStringLiteral("Application is already running\n\nLock file: \"%1\", held by process %2")
            .arg(first.guard.LockFilePath())
            .arg(QCoreApplication::applicationPid())))
        << notices.shown[0].second.toStdString();
    // The first copy answered, so the notice must not add the no-answer text.
    EXPECT_FALSE(notices.shown[0].second.contains(QLatin1String(NoAnswerText)));
    // Waiting runs the event loop, which lets the first guard's server read the message; it gives
    // up after 5000 ms.
    ASSERT_TRUE(activations.wait(5000));
    EXPECT_EQ(activations.count(), 1);
    EXPECT_FALSE(first.window.isMinimized());
    EXPECT_TRUE(first.window.isVisible());
}

// The running copy holds the lock, but its socket is gone (a cleaned-up
// runtime folder): the user learns why nothing comes forward.
TEST_F(SingleInstanceTest, SecondCopyThatCannotReachTheFirstSaysSo)
{
    RunningCopy first(settings.path());
    ASSERT_EQ(first.check, TInstanceCheck::Continue);
    // Deleting the socket while the guard still holds the lock leaves the second copy nothing to
    // connect to.
    ASSERT_TRUE(QLocalServer::removeServer(first.guard.ServerName()));

    TSingleInstanceGuard second(settings.path(), AppName);
    RecordedNotices notices;
    EXPECT_EQ(CheckSingleInstance(second, AppName, notices.notice()), TInstanceCheck::EndThisCopy);
    ASSERT_EQ(notices.shown.size(), 1u);
    // Exact text: the heading, the holder as the second guard describes it, then the no-answer
    // text, each part separated by a blank line.
    EXPECT_EQ(notices.shown[0].second, QStringLiteral("Application is already running\n\n%1\n\n%2")
                                           .arg(second.LockHolder(), QLatin1String(NoAnswerText)));
}

TEST_F(SingleInstanceTest, CopiesWithOtherSettingsFoldersRunSideBySide)
{
    QTemporaryDir otherSettings;
    RecordedNotices notices;
    TSingleInstanceGuard first(settings.path(), AppName);
    TSingleInstanceGuard other(otherSettings.path(), AppName);

    EXPECT_EQ(CheckSingleInstance(first, AppName, notices.notice()), TInstanceCheck::Continue);
    EXPECT_EQ(CheckSingleInstance(other, AppName, notices.notice()), TInstanceCheck::Continue);
    // Different settings folders must give different socket names, or the copies would reach each
    // other.
    EXPECT_NE(first.ServerName(), other.ServerName());
    EXPECT_TRUE(notices.shown.empty());
}

// The socket never lies in the shared temporary folder, where another local
// user could take its name first.
TEST_F(SingleInstanceTest, TheSocketLiesInAFolderOfThisUserOnly)
{
    QTemporaryDir runtime;
    struct Case {
        QString runtimeFolder; // null: not set
        QString expectedFolder;
    };
    // With XDG_RUNTIME_DIR set the socket goes there; with it unset (a null string) it goes into
    // the settings folder.
    const Case cases[] = {{runtime.path(), runtime.path()}, {QString(), settings.path()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedFolder.toStdString());
        // Restores the variable when the iteration ends, so the second case does not inherit the
        // first case's value.
        const ScopedEnvironment environment("XDG_RUNTIME_DIR", c.runtimeFolder);
        RunningCopy first(settings.path());
        ASSERT_EQ(first.check, TInstanceCheck::Continue);
        // The server name is a full path here, so its folder can be compared directly.
        EXPECT_EQ(QFileInfo(first.guard.ServerName()).absolutePath(), c.expectedFolder);
        EXPECT_TRUE(QFileInfo(first.guard.ServerName()).exists()) << first.guard.ServerName().toStdString();

        QSignalSpy activations(&first.guard, &TSingleInstanceGuard::ActivationRequested);
        TSingleInstanceGuard second(settings.path(), AppName);
        RecordedNotices notices;
        EXPECT_EQ(CheckSingleInstance(second, AppName, notices.notice()), TInstanceCheck::EndThisCopy);
        EXPECT_TRUE(activations.wait(5000)) << "the second copy finds the first";
    }
}

TEST_F(SingleInstanceTest, FolderThatCannotHoldTheLockLetsTheProgramStart)
{
    // A plain file stands where the guard expects a folder; together with a missing folder it
    // gives two places where no lock can be made.
    QFile plainFile(settings.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();

    for (const QString& folder : {settings.filePath(QStringLiteral("missing")), plainFile.fileName()}) {
        SCOPED_TRACE(folder.toStdString());
        RecordedNotices notices;
        TSingleInstanceGuard guard(folder, AppName);
        // Unguarded means no lock was taken; the check must then let the program start without a
        // notice.
        EXPECT_EQ(guard.Claim(), TSingleInstanceGuard::TClaim::Unguarded);
        EXPECT_EQ(CheckSingleInstance(guard, AppName, notices.notice()), TInstanceCheck::Continue);
        EXPECT_TRUE(notices.shown.empty());
    }
}

TEST_F(SingleInstanceTest, OnlyTheActivateMessageCounts)
{
    RunningCopy first(settings.path());
    QSignalSpy activations(&first.guard, &TSingleInstanceGuard::ActivationRequested);

    // The running copy hangs up after one line, or at once on an overlong one.
    const auto send = [&](const QByteArray& message) {
        QLocalSocket client;
        client.connectToServer(first.guard.ServerName());
        EXPECT_TRUE(client.waitForConnected(2000));
        client.write(message);
        EXPECT_TRUE(client.waitForBytesWritten(2000));
        // Waiting until the running copy hangs up also runs this process's event loop, so each
        // message is handled before the next is sent.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 5000))
            << message.constData();
    };
    send("hello\n");
    // Extra words after the keyword make the line not count, so only an exact match activates.
    send("activate now\n");
    // 200 bytes with no newline make an overlong line that must be dropped without activating.
    send(QByteArray(200, 'a'));
    EXPECT_EQ(activations.count(), 0);
    EXPECT_TRUE(first.window.isMinimized());

    send("activate\n");
    // The count is checked at once, because send only returns after the server in this process
    // handled the line and hung up.
    EXPECT_EQ(activations.count(), 1);
    EXPECT_FALSE(first.window.isMinimized());
}

TEST(BringWindowToFront, RestoresMinimisedAndShowsHiddenWindows)
{
    QWidget minimised;
    minimised.showMinimized();
    // Never shown, so this case checks that BringWindowToFront also shows a hidden window.
    QWidget hidden;
    for (QWidget* window : {&minimised, &hidden}) {
        BringWindowToFront(window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
    }
}

TEST(BringWindowToFront, RestoresTheDialogOpenOnTheWindow)
{
    QWidget window;
    window.show();
    QDialog dialog(&window);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.showMinimized();
    // Precondition: the minimised dialog is the active modal widget, so restoring only the parent
    // window would leave it hidden.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);

    BringWindowToFront(&window);
    EXPECT_FALSE(dialog.isMinimized());
    EXPECT_TRUE(dialog.isVisible());
}

// Two real processes: this test's own executable is started again and runs
// one of the child tests below as the other copy of the program.
const QString FirstCopyChildTest = QStringLiteral("SingleInstanceChild.RunsAsTheFirstCopy");
// Roles are handed to the child process, which picks its behaviour by them.
const QString FirstCopyRole = QStringLiteral("first-copy");
// A first copy whose start-up goes on for a while after it took the lock,
// its event loop not yet turning.
const QString StartingCopyRole = QStringLiteral("starting-copy");

TEST_F(SingleInstanceTest, CopyStartedBesideARunningProgramEnds)
{
    ChildProcess::TChild child(FirstCopyChildTest, FirstCopyRole, settings.path());
    // Blocks until the child has taken the lock, so this copy's check cannot race the child's
    // start.
    ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();

    TSingleInstanceGuard second(settings.path(), AppName);
    RecordedNotices notices;
    EXPECT_EQ(CheckSingleInstance(second, AppName, notices.notice()), TInstanceCheck::EndThisCopy);
    EXPECT_EQ(notices.shown.size(), 1u);

    // The child reports its window state after the activation; zero minimised and one visible mean
    // it came forward.
    EXPECT_EQ(child.WaitForReport(QStringLiteral("activated")),
              QStringLiteral("activated minimised=0 visible=1"))
        << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
}

TEST_F(SingleInstanceTest, CopyThatCrashedDoesNotBlockTheNextStart)
{
    {
        ChildProcess::TChild child(FirstCopyChildTest, FirstCopyRole, settings.path());
        ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();
        // Killing the child leaves its lock file and socket behind, which the next start must see
        // through.
        child.Crash();
    }

    // The crashed copy left its lock file and its socket behind.
    RunningCopy next(settings.path());
    // A lock held by a dead process must not count as a running copy.
    EXPECT_EQ(next.check, TInstanceCheck::Continue);
    EXPECT_TRUE(next.notices.shown.empty());

    QSignalSpy activations(&next.guard, &TSingleInstanceGuard::ActivationRequested);
    TSingleInstanceGuard later(settings.path(), AppName);
    RecordedNotices notices;
    EXPECT_EQ(CheckSingleInstance(later, AppName, notices.notice()), TInstanceCheck::EndThisCopy);
    // The new copy must have taken over the socket name, not be blocked by the stale one.
    EXPECT_TRUE(activations.wait(5000)) << "the new copy answers on the name the crashed one left";
}

// The running copy is stopped (a suspended job, a debugger): it holds the
// lock but cannot answer, and the notice says so instead of promising that
// it comes forward. Once it goes on, the next start brings it forward.
TEST_F(SingleInstanceTest, ACopyThatIsStoppedIsToldNotToHaveAnswered)
{
    ChildProcess::TChild child(FirstCopyChildTest, FirstCopyRole, settings.path());
    ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();
    struct Case {
        const char* Name;
        int Signal;
        bool Answers;
    };
    // The order matters: the stopped case runs first, then SIGCONT lets the same child answer the
    // next start.
    const Case cases[] = {{"stopped", SIGSTOP, false}, {"going on again", SIGCONT, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        child.SendSignal(c.Signal);
        TSingleInstanceGuard later(settings.path(), AppName);
        RecordedNotices notices;
        EXPECT_EQ(CheckSingleInstance(later, AppName, notices.notice()), TInstanceCheck::EndThisCopy);
        ASSERT_EQ(notices.shown.size(), 1u);
        EXPECT_EQ(notices.shown[0].second.contains(QLatin1String(NoAnswerText)), !c.Answers)
            << notices.shown[0].second.toStdString();
    }
    EXPECT_EQ(child.WaitForReport(QStringLiteral("activated")), QStringLiteral("activated minimised=0 visible=1"))
        << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
}

// A second start while the first copy is still starting waits for it,
// and brings it forward once it has started, without a word of no answer.
TEST_F(SingleInstanceTest, ACopyStillStartingIsWaitedFor)
{
    // This role sleeps after reporting ready, with no event loop turning, so the second copy must
    // wait longer than usual.
    ChildProcess::TChild child(FirstCopyChildTest, StartingCopyRole, settings.path());
    ASSERT_EQ(child.WaitForReport(QStringLiteral("ready")), QStringLiteral("ready")) << child.Output().toStdString();

    TSingleInstanceGuard second(settings.path(), AppName);
    RecordedNotices notices;
    EXPECT_EQ(CheckSingleInstance(second, AppName, notices.notice()), TInstanceCheck::EndThisCopy);
    ASSERT_EQ(notices.shown.size(), 1u);
    // Waiting long enough means the slow first copy still counts as having answered.
    EXPECT_FALSE(notices.shown[0].second.contains(QLatin1String(NoAnswerText)))
        << notices.shown[0].second.toStdString();

    EXPECT_EQ(child.WaitForReport(QStringLiteral("activated")), QStringLiteral("activated minimised=0 visible=1"))
        << child.Output().toStdString();
    EXPECT_TRUE(child.Succeeds()) << child.Output().toStdString();
}

TEST(SingleInstanceChild, RunsAsTheFirstCopy)
{
    const QString role = ChildProcess::Role();
    // Run directly by the test runner, there is no role and the test skips.
    if (role != FirstCopyRole && role != StartingCopyRole)
        GTEST_SKIP() << "runs only as the child of another test";

    ChildProcess::ReportHome();
    RunningCopy first(ChildProcess::Folder());
    ASSERT_EQ(first.check, TInstanceCheck::Continue);
    // The spy is made before reporting ready, so an activation that comes at once is not missed.
    QSignalSpy activations(&first.guard, &TSingleInstanceGuard::ActivationRequested);
    ChildProcess::Report(QStringLiteral("ready"));
    // Loading a large database, with no event loop to answer meanwhile:
    // longer than a copy that is not starting takes to greet.
    if (role == StartingCopyRole)
        std::this_thread::sleep_for(std::chrono::seconds(3));

    // Thirty seconds covers the starting role's three-second sleep plus the parent's check.
    ASSERT_TRUE(activations.wait(30000));
    // The booleans are printed as 0 or 1, matching the exact text the parent tests expect.
    ChildProcess::Report(QStringLiteral("activated minimised=%1 visible=%2")
                             .arg(int(first.window.isMinimized()))
                             .arg(int(first.window.isVisible())));
}

} // namespace
