/*
 * Starts this test executable again as a child that runs one test, picked with --gtest_filter, and
 * hands it a role and a folder through environment variables. The child writes lines beginning
 * "CHILD:" to its standard output, and the parent gathers everything the child writes into
 * m_output and searches it by prefix. WaitForReport and WaitForReports read what has arrived, look
 * at the complete lines, and block until more output comes, the deadline passes or the child ends.
 * Crash kills the child and removes the temporary home it reported, and the destructor calls Crash
 * for a child that is still running.
 */
#include "tests/support/ChildProcess.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>

#include <iostream>

#include <signal.h>

namespace ChildProcess {
namespace {

constexpr char RoleVariable[] = "VANTREL_TEST_CHILD_ROLE";
constexpr char FolderVariable[] = "VANTREL_TEST_CHILD_FOLDER";
constexpr char SessionRuntimeVariable[] = "VANTREL_TEST_SESSION_RUNTIME_DIR";
constexpr char ReportPrefix[] = "CHILD:";
const QString HomeReport = QStringLiteral("home ");

} // namespace

QString Role()
{
    return qEnvironmentVariable(RoleVariable);
}

QString Folder()
{
    return qEnvironmentVariable(FolderVariable);
}

void Report(const QString& text)
{
    std::cout << ReportPrefix << text.toStdString() << std::endl;
}

void ReportHome()
{
    Report(HomeReport + TestEnvironment::homeFolder());
}

TChild::TChild(const QString& testName, const QString& role, const QString& folder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(RoleVariable), role);
    environment.insert(QString::fromLatin1(FolderVariable), folder);
    // Two copies of the program in one session share the runtime folder.
    environment.insert(QString::fromLatin1(SessionRuntimeVariable), qEnvironmentVariable("XDG_RUNTIME_DIR"));
    m_process.setProcessEnvironment(environment);
    // Standard error is merged in, so it shows up in Output alongside the reports.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // A test run started through nohup or as a shell's background job would
    // pass its ignored terminal signals on: the child starts as a desktop
    // starts the program, with every signal at its default.
    m_process.setChildProcessModifier([] {
        ::signal(SIGHUP, SIG_DFL);
        ::signal(SIGINT, SIG_DFL);
    });
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=") + testName});
}

TChild::~TChild()
{
    if (m_process.state() != QProcess::NotRunning)
        Crash();
}

QString TChild::WaitForReport(const QString& prefix, int timeoutMs)
{
    // Stripping sizeof(ReportPrefix) - 1 characters, which is 6, turns "CHILD:home /x" into "home
    // /x".
    const QByteArray wanted = ReportPrefix + prefix.toUtf8();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_output += m_process.readAll();
        QList<QByteArray> lines = m_output.split('\n');
        // Splitting always yields at least one element, so on empty output this removes the single
        // empty piece.
        lines.removeLast(); // not ended by a newline yet
        for (const QByteArray& line : lines)
            if (line.startsWith(wanted))
                return QString::fromUtf8(line.mid(qsizetype(sizeof(ReportPrefix)) - 1).trimmed());
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return QString();
        // A remaining time of zero still lets the loop make one more readAll and scan before the
        // deadline check returns.
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

QStringList TChild::Reports(const QString& prefix) const
{
    const QByteArray wanted = ReportPrefix + prefix.toUtf8();
    QList<QByteArray> lines = m_output.split('\n');
    lines.removeLast(); // not ended by a newline
    QStringList reports;
    for (const QByteArray& line : lines)
        if (line.startsWith(wanted))
            reports.append(QString::fromUtf8(line.mid(qsizetype(sizeof(ReportPrefix)) - 1).trimmed()));
    return reports;
}

bool TChild::WaitForReports(const QString& prefix, int count, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_output += m_process.readAll();
        if (Reports(prefix).size() >= count)
            return true;
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    }
}

bool TChild::Succeeds(int timeoutMs)
{
    const bool finished = m_process.waitForFinished(timeoutMs);
    m_output += m_process.readAll();
    // This is false on a timeout, on a crash exit, or on a nonzero exit code.
    return finished && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}

void TChild::SendSignal(int signalNumber)
{
    // A process id of 0 means no child is running, and kill(0, ...) would signal this whole
    // process group.
    if (m_process.processId() > 0)
        ::kill(pid_t(m_process.processId()), signalNumber);
}

void TChild::Crash()
{
    // With a timeout of 0, this only scans output that has already arrived. mid drops "home ", and
    // when there is no such report the result is empty and nothing is removed.
    const QString home = WaitForReport(HomeReport, 0).mid(HomeReport.size());
    m_process.kill();
    m_process.waitForFinished();
    m_output += m_process.readAll();
    if (!home.isEmpty())
        QDir(home).removeRecursively();
}

} // namespace ChildProcess
