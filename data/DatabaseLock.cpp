/*
 * Takes the lock file in the absolute, cleaned folder when built and holds it while the object
 * lives. A lock held by another process raises EDatabaseInUse with the holder's text, and any
 * other failure raises EDatabaseError.
 */
#include "data/DatabaseLock.h"

#include "data/NexusDbHandler.h"

#include <QDir>

TDatabaseLock::TDatabaseLock(const QString& folder)
    : m_folder(QDir::cleanPath(QDir(folder).absolutePath()))
    , m_lock(QDir(m_folder).filePath(QLatin1String(DbFile::Lock)))
{
    if (m_lock.TryLock())
        return;
    if (m_lock.State() == TRunLock::TState::HeldElsewhere)
        throw EDatabaseInUse(FilePath(), QStringLiteral("The database is in use by another copy of Vantrel. ")
                                             + m_lock.HeldLockText());
    throw EDatabaseError(m_lock.FailureText());
}
