#include "data/DatabaseLock.h"

#include "data/NexusDbHandler.h"

#include <QDir>

TDatabaseLock::TDatabaseLock(const QString& folder) : m_lock(QDir(folder).filePath(QLatin1String(DbFile::Lock)))
{
    if (m_lock.TryLock())
        return;
    if (m_lock.State() == TRunLock::TState::HeldElsewhere)
        throw EDatabaseInUse(FilePath(), QStringLiteral("The database is in use by another copy of Vantrel. ")
                                             + m_lock.HeldLockText());
    throw EDatabaseError(QStringLiteral("Cannot create the lock file \"%1\": %2.")
                             .arg(QDir::toNativeSeparators(FilePath()), m_lock.Reason()));
}
