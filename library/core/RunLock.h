#pragma once

#include <QString>

#include <sys/types.h>

struct stat;

// How a lock file found under a lock's name serves.
enum class TLockFileUse {
    Refuse,       // no regular file
    LockAndWrite, // locked, and the holder's lines written into it
    LockOnly,     // locked, its content left as it is
};

// The use of the file open under the name, as fstat shows it: createdNow
// when this copy's open made it, user the effective user.
TLockFileUse LockFileUseOf(const struct stat& file, bool createdNow, uid_t user);

// A lock that one copy of the program holds for its whole run (the database
// folder's and the single-instance guard's): a kernel lock (flock) on a lock
// file. The kernel lets go of it when the process ends, however it ends, so
// a lock is never left behind and no rule has to guess whether its holder
// still runs; whatever a file that nobody holds says, it is taken over. The
// file's text only names the holder for the user (one locked without being
// written may still name an earlier holder).
//
// Only the holder that made the file removes it, while it still holds it;
// a file that was there before (left by a copy that crashed, or the very
// file another copy holds, seen through another view of its folder) stays.
// A copy that opened the file just before and locks it just after finds
// that the name no longer leads to what it locked, and tries again on the
// file now there.
//
// The name is never followed: only a regular file reached without a link is
// locked; a symbolic link, a folder, a device or a pipe there is refused and
// left as it is. Any regular file is locked, whoever the file system shows
// as its owner (shares and removable disks show another one) and however
// many names it has; the holder's lines are written only into a file that
// is safe to write (made just now by this copy, or the user's own with one
// name), and one that cannot be opened for writing is locked read-only.
class TRunLock {
public:
    enum class TState {
        Unlocked,      // not tried yet, or let go
        Locked,        // held by this object
        HeldElsewhere, // another process holds it
        Failed,        // the file cannot be made, opened or locked; Reason() tells why
        Refused,       // the name leads to no regular file; Reason() tells what it is
    };

    explicit TRunLock(QString fileName);
    ~TRunLock();
    TRunLock(const TRunLock&) = delete;
    TRunLock& operator=(const TRunLock&) = delete;

    // Tries once, without waiting; true when this object holds the lock
    // afterwards (also when it held it already).
    bool TryLock();
    bool IsLocked() const { return m_state == TState::Locked; }
    TState State() const { return m_state; }
    // The system's reason of a failure, such as "No space left on device",
    // or what a refused name leads to, such as "is a symbolic link".
    const QString& Reason() const { return m_reason; }
    const QString& FileName() const { return m_fileName; }

    // For the message that says the lock is held: the lock file and, when
    // its text names one, the process that holds it.
    QString HeldLockText() const;
    // For the message of a lock that could not be taken (Failed or
    // Refused): the lock file, why, and when something is in the way what
    // to do.
    QString FailureText() const;

private:
    void fail(int error, bool fileExists = false);
    void refuse(const QString& reason);
    int openExisting(const QByteArray& path, int createError, bool& writable);
    void writeHolder() const;
    void release();

    QString m_fileName;
    int m_fd = -1;
    // The file held was made by this copy's open.
    bool m_madeHere = false;
    TState m_state = TState::Unlocked;
    QString m_reason;
    // A failure met a file that is there but cannot be opened.
    bool m_failedOnExisting = false;
    // What the lock file held when another process was found holding it.
    QByteArray m_heldText;
};
