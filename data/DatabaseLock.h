#pragma once

#include "library/core/RunLock.h"

#include <QString>

// Holds the lock file of a database folder for its lifetime, so a second
// process cannot open the same database. A lock whose holder has ended is
// free again, however the holder ended (see TRunLock).
class TDatabaseLock {
public:
    // Raises EDatabaseInUse when another process holds the folder and
    // EDatabaseError, with the system's reason, when the lock file cannot
    // be made or locked.
    explicit TDatabaseLock(const QString& folder);

    const QString& FilePath() const { return m_lock.FileName(); }

private:
    TRunLock m_lock;
};
