#include "library/ui/SingleInstance.h"

#include "library/core/RunLock.h"
#include "library/ui/MessageBoxes.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>

namespace {

constexpr char ActivateMessage[] = "activate\n";
// What the running copy says first on every connection: the system accepts
// connections for a copy that is stopped or hung, so only this shows that
// the copy is there to come forward.
constexpr char GreetingMessage[] = "ready\n";
// Anything longer than the one message is not from a copy of this program.
constexpr qint64 MaxMessageLength = 64;
// Local sockets answer at once; the bound only guards against a hung copy.
constexpr int SocketWaitMs = 1000;
// A copy greets once its start-up is done and its event loop turns, which
// with a large database or a slow disk takes a while: one that has not
// greeted after this long is taken for hung.
constexpr int GreetingWaitMs = 30000;
// How often the copy waited for is looked at: a stopped one is not waited for.
constexpr int PeerCheckMs = 100;

QString folderKey(const QString& folder)
{
    QString path = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty())
        path = QDir::cleanPath(QDir(folder).absolutePath());
    return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

// A folder only this user can enter, so no other local user can take the
// name first: the session's runtime folder, else the settings folder.
QString socketFolder(const QString& lockFolder)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return runtime;
    return lockFolder;
}

QString serverNameFor(const QString& lockFolder, const QString& appName)
{
    QString safeName = appName;
    for (QChar& c : safeName)
        if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
            c = QLatin1Char('_');
    return QDir(socketFolder(lockFolder))
        .filePath(safeName + QLatin1Char('-') + folderKey(lockFolder) + QStringLiteral(".socket"));
}

// Asks the running copy, connected to through socket, to come to the front.
void requestActivation(QLocalSocket& socket)
{
    socket.write(ActivateMessage);
    socket.waitForBytesWritten(SocketWaitMs);
    socket.disconnectFromServer();
}

// Whether the process that listens at the other end is stopped (a suspended
// job, a debugger) or has ended, so that no wait brings its greeting. One the
// system does not say anything about is waited for.
bool peerCannotAnswer(const QLocalSocket& socket)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(peer.pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "pid (name) state ...": the name may hold anything, the state follows its last ")".
    const QByteArray text = stat.readAll();
    const qsizetype state = text.lastIndexOf(')') + 2;
    return state >= 2 && state < text.size() && QByteArrayView("TtZX").contains(text.at(state));
}

void restoreAndRaise(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TSingleInstanceGuard::TSingleInstanceGuard(const QString& lockFolder, const QString& appName, QObject* parent)
    : QObject(parent)
    , m_serverName(serverNameFor(lockFolder, appName))
    , m_lock(std::make_unique<TRunLock>(QDir(lockFolder).filePath(appName + QStringLiteral(".instance.lock"))))
{
}

TSingleInstanceGuard::~TSingleInstanceGuard() = default;

TSingleInstanceGuard::TClaim TSingleInstanceGuard::Claim()
{
    if (m_lock->IsLocked())
        return TClaim::FirstCopy;
    if (m_lock->TryLock()) {
        listen();
        return TClaim::FirstCopy;
    }
    switch (m_lock->State()) {
    case TRunLock::TState::HeldElsewhere: return TClaim::AnotherCopyRuns;
    case TRunLock::TState::Refused: return TClaim::Refused;
    default: return TClaim::Unguarded;
    }
}

bool TSingleInstanceGuard::ConnectToRunningCopy(QLocalSocket& socket) const
{
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(SocketWaitMs))
        return false;
    // Waited for in an event loop of its own, not blocked on: the copy
    // asked may be served by this very thread (the tests run both in one).
    QEventLoop loop;
    const auto answered = [&socket] { return socket.canReadLine() || socket.bytesAvailable() > MaxMessageLength; };
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (answered())
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QTimer peerCheck;
    QObject::connect(&peerCheck, &QTimer::timeout, &loop, [&] {
        if (peerCannotAnswer(socket))
            loop.quit();
    });
    peerCheck.start(PeerCheckMs);
    QTimer::singleShot(GreetingWaitMs, &loop, &QEventLoop::quit);
    if (!answered() && !peerCannotAnswer(socket))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return socket.canReadLine() && socket.readLine(MaxMessageLength + 1) == GreetingMessage;
}

QString TSingleInstanceGuard::LockFilePath() const
{
    return m_lock->FileName();
}

QString TSingleInstanceGuard::LockHolder() const
{
    return m_lock->HeldLockText();
}

QString TSingleInstanceGuard::LockRefusal() const
{
    return m_lock->FailureText();
}

QString TSingleInstanceGuard::ServerName() const
{
    return m_serverName;
}

void TSingleInstanceGuard::listen()
{
    m_server = new QLocalServer(this);
    // With an access option the socket is made aside and moved into place,
    // which also replaces one left behind by a copy that crashed.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName)) {
        qWarning("Single instance: cannot listen on %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

void TSingleInstanceGuard::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(GreetingMessage);
    const auto readMessage = [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MaxMessageLength)
                socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(MaxMessageLength + 1);
        socket->disconnectFromServer();
        if (line == ActivateMessage)
            emit ActivationRequested();
    };
    connect(socket, &QLocalSocket::readyRead, this, readMessage);
    // The message may have arrived with the connection.
    readMessage();
}

void ShowInstanceNotice(const QString& caption, const QString& text)
{
    ShowMessageBox({nullptr, caption, text, QMessageBox::NoIcon, QMessageBox::Ok});
}

TInstanceCheck CheckSingleInstance(TSingleInstanceGuard& guard, const QString& appTitle,
                                   const TInstanceNotice& notice)
{
    const TSingleInstanceGuard::TClaim claim = guard.Claim();
    if (claim == TSingleInstanceGuard::TClaim::Refused) {
        notice(appTitle, guard.LockRefusal());
        return TInstanceCheck::LockRefused;
    }
    if (claim != TSingleInstanceGuard::TClaim::AnotherCopyRuns)
        return TInstanceCheck::Continue;
    // Connected before the notice, which then can say whether the running
    // copy will come forward once the user has read it.
    QLocalSocket runningCopy;
    const bool answered = guard.ConnectToRunningCopy(runningCopy);
    QString text = QString::fromLatin1(AlreadyRunningText) + QStringLiteral("\n\n") + guard.LockHolder();
    if (!answered)
        text += QStringLiteral("\n\n") + QString::fromLatin1(NoAnswerText);
    notice(appTitle, text);
    if (answered)
        requestActivation(runningCopy);
    return TInstanceCheck::EndThisCopy;
}

void BringWindowToFront(QWidget* window)
{
    if (!window)
        return;
    restoreAndRaise(window);
    // The user was last working in a dialog open on the window: that one
    // comes to the front, restored when it was minimised.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != window)
        restoreAndRaise(dialog);
}
