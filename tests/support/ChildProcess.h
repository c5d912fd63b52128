#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs one test of this very executable in a child process, for behaviour
// that needs a second program. The child test skips itself unless the role
// variable names it, so a normal run passes it by.
namespace ChildProcess {

// The role of this process when it was started as a child, else empty.
QString Role();
// The folder the parent handed to the child.
QString Folder();
// One line "CHILD:<text>" on standard output for the parent to wait for.
void Report(const QString& text);
// Tells the parent this process's temporary home, which a crash leaves
// behind for the parent to remove.
void ReportHome();

class TChild {
public:
    TChild(const QString& testName, const QString& role, const QString& folder);
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    // The first complete report beginning with prefix, without "CHILD:";
    // empty when the child ended or stayed silent for timeoutMs.
    QString WaitForReport(const QString& prefix, int timeoutMs = 30000);
    // Every complete report so far beginning with prefix, without "CHILD:".
    QStringList Reports(const QString& prefix) const;
    // Waits until there are at least count such reports; false when the
    // child ended or stayed silent for timeoutMs first.
    bool WaitForReports(const QString& prefix, int count, int timeoutMs = 30000);
    // True when the child ended by itself with exit code 0.
    bool Succeeds(int timeoutMs = 30000);
    // Sends the child a signal, as the desktop or a terminal would.
    void SendSignal(int signalNumber);
    // Ends the child the way a crash would, leaving whatever it held behind
    // except the temporary home it reported. What it wrote before the end
    // stays readable through Reports.
    void Crash();
    // Everything the child wrote, for failure messages.
    QString Output() const { return QString::fromLocal8Bit(m_output); }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace ChildProcess
