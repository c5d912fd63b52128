#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QWidget;
class TRunLock;

inline constexpr char AlreadyRunningText[] = "Application is already running";
// Added when the running copy cannot be asked to come forward (it is hung
// or stopped, or its socket is gone), so the user knows why nothing came to
// the front.
inline constexpr char NoAnswerText[] =
    "The running copy did not answer and could not be brought to the front. If no copy is to be seen, "
    "end it with the system's task manager.";

// Keeps a second copy of the program from running beside the first. The copy
// that holds the instance lock in the settings folder is the running one; it
// listens on a per-user local socket, over which a later copy asks it to come
// to the front before that later copy ends.
class TSingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    enum class TClaim {
        FirstCopy,       // this copy holds the lock and answers later copies
        AnotherCopyRuns, // a live copy holds the lock
        Unguarded,       // the lock cannot be taken at all (missing or read-only folder)
        Refused,         // the lock file's name leads to no regular file
    };

    TSingleInstanceGuard(const QString& lockFolder, const QString& appName, QObject* parent = nullptr);
    ~TSingleInstanceGuard() override;

    // Takes the lock when no live copy holds it, whatever a crashed copy
    // left in its file (see TRunLock); a copy that holds it already keeps it.
    TClaim Claim();
    // Connects to the running copy and waits for its greeting, also while
    // that copy is still starting; false when none answered (none listens,
    // or the copy is stopped, has ended or is hung).
    bool ConnectToRunningCopy(QLocalSocket& socket) const;

    QString LockFilePath() const;
    // The lock file and the process that holds it, for the user.
    QString LockHolder() const;
    // Why the lock file was refused and what to do, for the user.
    QString LockRefusal() const;
    // The socket's path, derived from the application and the lock folder so
    // that copies sharing a settings folder meet. It lies in $XDG_RUNTIME_DIR,
    // or in the lock folder when that is not set: folders of this user only.
    QString ServerName() const;

signals:
    // A later copy asked this one to show itself.
    void ActivationRequested();

private:
    void listen();
    void serve(QLocalSocket* socket);

    const QString m_serverName;
    std::unique_ptr<TRunLock> m_lock;
    QLocalServer* m_server = nullptr;
};

enum class TInstanceCheck {
    Continue,    // this is the only copy
    EndThisCopy, // another copy runs and was asked to come forward
    LockRefused, // the lock file is not one this copy may use; the user was told which and why
};

// Tells the user something in a plain box with an OK button only.
using TInstanceNotice = std::function<void(const QString& caption, const QString& text)>;
void ShowInstanceNotice(const QString& caption, const QString& text);

// When another copy runs: tells the user once, captioned with the
// application's title and naming the lock file that the running copy
// holds (and that it does not answer, when it does not), asks that copy to
// come to the front and answers EndThisCopy. A lock file name that leads to
// no regular file (a link, a folder) is named to the user with what to do,
// and answers LockRefused. Never throws and never waits
// long: a guard that cannot make its lock file lets the program start.
TInstanceCheck CheckSingleInstance(TSingleInstanceGuard& guard, const QString& appTitle,
                                   const TInstanceNotice& notice = ShowInstanceNotice);

// Restores a minimised window, shows one hidden in the notification area and
// brings it to the front, together with a dialog open on it.
void BringWindowToFront(QWidget* window);
