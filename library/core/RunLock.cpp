#include "library/core/RunLock.h"

#include "library/core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's owner of a lock holds its file locked (flock) from before it writes
// its details until it lets go, so a file that nobody holds is left over.
// It is removed only while it is still the file locked here: another copy
// may have cleared it and made a lock of its own meanwhile.
bool RemoveAbandonedLockFile(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    const TReadOnlyFile file(path);
    if (file.Descriptor() < 0 || ::flock(file.Descriptor(), LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat locked {};
    struct stat named {};
    if (::fstat(file.Descriptor(), &locked) != 0 || ::stat(path.constData(), &named) != 0
        || locked.st_dev != named.st_dev || locked.st_ino != named.st_ino)
        return false;
    return ::unlink(path.constData()) == 0;
}

} // namespace

bool TakeRunLock(QLockFile& lock)
{
    // Held for the whole run, a lock's age says nothing; by default Qt would
    // call one older than 30 seconds stale while its owner still runs.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    // Qt has judged a lock whose owner it can read: that owner is a live
    // copy. One it cannot read it would only ever take over by its age.
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application))
        return false;
    return RemoveAbandonedLockFile(lock.fileName()) && lock.tryLock(0);
}

QString HeldLockText(const QLockFile& lock)
{
    QString text = QStringLiteral("Lock file: \"%1\"").arg(QDir::toNativeSeparators(lock.fileName()));
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application)) {
        text += QStringLiteral(", held by process %1").arg(pid);
        if (!host.isEmpty())
            text += QStringLiteral(" on %1").arg(host);
    }
    return text + QLatin1Char('.');
}
