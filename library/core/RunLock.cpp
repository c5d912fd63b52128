#include "library/core/RunLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A holder that keeps losing its file to copies that come and go is
// improbable; the bound only keeps a start from spinning.
constexpr int MaxAttempts = 100;
// The holder's text is three short lines.
constexpr qsizetype MaxHolderText = 1024;

bool SameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether the name itself, not whatever a link there leads to, still names
// the file open as fd.
bool NameLeadsTo(const QByteArray& path, int fd)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && SameFile(opened, named);
}

// What a name that leads to no regular file leads to, by its type.
QString RefusalOf(mode_t type)
{
    return S_ISLNK(type) ? QStringLiteral("is a symbolic link") : QStringLiteral("is not a regular file");
}

// What openExisting gives instead of a descriptor.
constexpr int NoLockFile = -1; // the state says why
constexpr int NameGone = -2;   // removed meanwhile: try again

// Never inherited: a program started from here must not keep the lock once
// this copy has ended. Never through a link, and a pipe put there does not
// hold the open up.
constexpr int OpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;

bool NoWriteAccess(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray ReadHolderText(int fd)
{
    QByteArray content(MaxHolderText, '\0');
    const ssize_t read = ::pread(fd, content.data(), size_t(content.size()), 0);
    content.resize(read > 0 ? read : 0);
    return content;
}

struct THolder {
    qint64 Pid = 0;
    QString Host;
};

// The holder as its text names it: the process number, the program and the
// host, one per line. A text that is not whole - a file being written, or one
// written by anything else - names nobody.
bool ParseHolder(const QByteArray& text, THolder& holder)
{
    if (!text.endsWith('\n'))
        return false;
    const QList<QByteArray> lines = text.split('\n');
    constexpr qsizetype HolderLines = 3;
    if (lines.size() != HolderLines + 1)
        return false;
    bool ok = false;
    holder.Pid = lines[0].toLongLong(&ok);
    holder.Host = QString::fromUtf8(lines[2]);
    return ok && holder.Pid > 0;
}

} // namespace

TRunLock::TRunLock(QString fileName) : m_fileName(std::move(fileName)) {}

TRunLock::~TRunLock()
{
    release();
}

TLockFileUse LockFileUseOf(const struct stat& file, bool createdNow, uid_t user)
{
    if (!S_ISREG(file.st_mode))
        return TLockFileUse::Refuse;
    // A file made by this very open is this copy's, whatever owner a share
    // or a removable disk shows; any other is written only when it is the
    // user's with no second name, so no one else's data can be overwritten.
    if (createdNow || (file.st_uid == user && file.st_nlink == 1))
        return TLockFileUse::LockAndWrite;
    return TLockFileUse::LockOnly;
}

bool TRunLock::TryLock()
{
    if (IsLocked())
        return true;
    const QByteArray path = QFile::encodeName(m_fileName);
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, 0600);
        const bool created = fd >= 0;
        bool writable = created;
        if (!created) {
            fd = openExisting(path, errno, writable);
            if (fd == NoLockFile)
                return false;
            if (fd == NameGone)
                continue;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            fail(errno);
            ::close(fd);
            return false;
        }
        if (!S_ISREG(opened.st_mode)) {
            refuse(RefusalOf(opened.st_mode));
            ::close(fd);
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EWOULDBLOCK) {
                m_state = TState::HeldElsewhere;
                m_reason.clear();
                m_heldText = ReadHolderText(fd);
            } else {
                fail(error);
            }
            ::close(fd);
            return false;
        }
        // The holder may have removed the file between this open and this
        // lock: what is locked here is then a file nobody else will see.
        if (!NameLeadsTo(path, fd)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_madeHere = created;
        m_state = TState::Locked;
        m_reason.clear();
        // Looked at once locked: a second name may have been made meanwhile.
        if (writable && ::fstat(fd, &opened) == 0
            && LockFileUseOf(opened, created, ::geteuid()) == TLockFileUse::LockAndWrite)
            writeHolder();
        return true;
    }
    m_state = TState::HeldElsewhere;
    m_heldText.clear();
    return false;
}

// The file already under the name, open for writing when it can be, else
// for reading (a lock needs no more).
int TRunLock::openExisting(const QByteArray& path, int createError, bool& writable)
{
    // Looked at before it is opened: opening a device may act on it.
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0) {
        if (errno == ENOENT && createError == EEXIST)
            return NameGone;
        fail(createError);
        return NoLockFile;
    }
    if (LockFileUseOf(named, false, ::geteuid()) == TLockFileUse::Refuse) {
        refuse(RefusalOf(named.st_mode));
        return NoLockFile;
    }
    writable = true;
    int fd = ::open(path.constData(), O_RDWR | OpenFlags);
    if (fd < 0 && NoWriteAccess(errno)) {
        writable = false;
        fd = ::open(path.constData(), O_RDONLY | OpenFlags);
    }
    if (fd >= 0)
        return fd;
    if (errno == ENOENT)
        return NameGone;
    // Replaced since it was looked at.
    if (errno == ELOOP || errno == EISDIR)
        refuse(RefusalOf(errno == ELOOP ? S_IFLNK : S_IFDIR));
    else
        fail(errno, true);
    return NoLockFile;
}

void TRunLock::fail(int error, bool fileExists)
{
    m_state = TState::Failed;
    m_reason = SystemReason(error);
    m_failedOnExisting = fileExists;
}

void TRunLock::refuse(const QString& reason)
{
    m_state = TState::Refused;
    m_reason = reason;
}

void TRunLock::writeHolder() const
{
    // Written through the locked file, after the lock: the text a reader
    // finds is either a whole holder's or none. It only serves the message,
    // so a full disk that keeps it out does not cost the lock.
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                            + QCoreApplication::applicationName().toUtf8() + '\n'
                            + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(m_fd, 0) != 0
        || ::pwrite(m_fd, text.constData(), size_t(text.size()), 0) != ssize_t(text.size()))
        qWarning("Cannot write the holder into the lock file %s: %s", qPrintable(m_fileName), std::strerror(errno));
}

void TRunLock::release()
{
    if (m_fd < 0)
        return;
    // Removed while still locked, and only while the name still leads here;
    // a copy that opened it meanwhile sees the name gone once it has it
    // locked, and tries again. A file this copy did not make may be another
    // copy's, held through a view of the folder that the kernel does not
    // share its lock with.
    const QByteArray path = QFile::encodeName(m_fileName);
    if (m_madeHere && NameLeadsTo(path, m_fd))
        ::unlink(path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_state = TState::Unlocked;
}

QString TRunLock::HeldLockText() const
{
    QString text = QStringLiteral("Lock file: \"%1\"").arg(QDir::toNativeSeparators(m_fileName));
    if (THolder holder; ParseHolder(m_heldText, holder)) {
        text += QStringLiteral(", held by process %1").arg(holder.Pid);
        if (!holder.Host.isEmpty())
            text += QStringLiteral(" on %1").arg(holder.Host);
    }
    return text + QLatin1Char('.');
}

QString TRunLock::FailureText() const
{
    const QString file = QDir::toNativeSeparators(m_fileName);
    const QString whatToDo = QStringLiteral(" If no copy of the program is running, remove \"%1\" (or have its owner "
                                            "remove it) and try again.")
                                 .arg(file);
    if (m_state == TState::Refused)
        return QStringLiteral("The lock file \"%1\" %2, so it was not used.").arg(file, m_reason) + whatToDo;
    if (m_failedOnExisting)
        return QStringLiteral("Cannot open the lock file \"%1\": %2.").arg(file, m_reason) + whatToDo;
    return QStringLiteral("Cannot create the lock file \"%1\": %2.").arg(file, m_reason);
}
