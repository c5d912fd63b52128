#include "data/DatabaseLock.h"

#include "data/NexusDbHandler.h"

#include <QDir>

TDatabaseLock::TDatabaseLock(const QString& folder)
    : m_path(QDir(folder).filePath(QLatin1String(DbFile::Lock))), m_file(m_path)
{
    // The lock is held for the whole run; by default Qt would call a lock
    // older than 30 seconds stale even while its owner is alive.
    m_file.setStaleLockTime(0);
    if (m_file.tryLock(0))
        return;

    const QString shown = QDir::toNativeSeparators(m_path);
    switch (m_file.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host;
        QString application;
        const QString owner = m_file.getLockInfo(&pid, &host, &application)
                                  ? QStringLiteral(" (process %1 on %2)").arg(pid).arg(host)
                                  : QString();
        throw EDatabaseInUse(m_path, QStringLiteral("The database is in use by another copy of Vantrel%1. "
                                                    "Lock file: \"%2\".")
                                         .arg(owner, shown));
    }
    case QLockFile::PermissionError:
        throw EDatabaseError(
            QStringLiteral("Cannot create the lock file \"%1\": the database folder is not writable.").arg(shown));
    default:
        throw EDatabaseError(QStringLiteral("Cannot create the lock file \"%1\".").arg(shown));
    }
}
