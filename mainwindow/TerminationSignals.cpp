#include "mainwindow/TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// The socket the handler writes to; -1 while no object listens.
volatile std::sig_atomic_t signalSocket = -1;

extern "C" void onTerminationSignal(int signalNumber)
{
    // Only async-signal-safe work here: one write, errno left as it was for
    // the code the signal interrupted. A full socket already holds a request.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalSocket, &byte, 1);
    errno = savedErrno;
}

// The signals of a terminal, which a starter ignores on purpose: nohup
// ignores SIGHUP, a shell ignores SIGINT for a job it starts in the background.
bool StaysIgnored(int signalNumber, const struct sigaction& previous)
{
    return (signalNumber == SIGHUP || signalNumber == SIGINT) && previous.sa_handler == SIG_IGN;
}

} // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent)
{
    Q_ASSERT(signalSocket == -1);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &m_previousFileSizeLimit);

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_sockets.data()) != 0) {
        qWarning("Cannot watch for termination signals: %s", std::strerror(errno));
        m_sockets = {-1, -1};
        return;
    }
    m_notifier = new QSocketNotifier(m_sockets[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TTerminationSignals::readSignals);
    signalSocket = m_sockets[1];

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls of the UI thread go on as if nothing happened.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < Handled.size(); ++i) {
        ::sigaction(Handled[i], nullptr, &m_previous[i]);
        if (!StaysIgnored(Handled[i], m_previous[i]))
            ::sigaction(Handled[i], &action, nullptr);
    }
}

TTerminationSignals::~TTerminationSignals()
{
    ::sigaction(SIGXFSZ, &m_previousFileSizeLimit, nullptr);
    if (m_sockets[0] < 0)
        return;
    for (std::size_t i = 0; i < Handled.size(); ++i)
        ::sigaction(Handled[i], &m_previous[i], nullptr);
    signalSocket = -1;
    delete m_notifier;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void TTerminationSignals::readSignals()
{
    // Several signals in a row ask for the same thing once.
    char bytes[64];
    bool received = false;
    while (::read(m_sockets[0], bytes, sizeof bytes) > 0)
        received = true;
    if (received)
        emit TerminationRequested();
}
