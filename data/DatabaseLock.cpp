#include "data/DatabaseLock.h"

#include "data/NexusDbHandler.h"
#include "library/core/RunLock.h"

#include <QDir>

TDatabaseLock::TDatabaseLock(const QString& folder)
    : m_path(QDir(folder).filePath(QLatin1String(DbFile::Lock))), m_file(m_path)
{
    if (TakeRunLock(m_file))
        return;

    const QString shown = QDir::toNativeSeparators(m_path);
    switch (m_file.error()) {
    case QLockFile::LockFailedError:
        throw EDatabaseInUse(m_path, QStringLiteral("The database is in use by another copy of Vantrel. ")
                                         + HeldLockText(m_file));
    case QLockFile::PermissionError:
        throw EDatabaseError(
            QStringLiteral("Cannot create the lock file \"%1\": the database folder is not writable.").arg(shown));
    default:
        throw EDatabaseError(QStringLiteral("Cannot create the lock file \"%1\".").arg(shown));
    }
}
