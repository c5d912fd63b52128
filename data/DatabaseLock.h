#pragma once

#include "library/core/RunLock.h"

#include <QString>

// Holds the lock file of a database folder for its lifetime, so a second
// process cannot open the same database. A lock whose holder has ended is
// free again, however the holder ended (see TRunLock).
class TDatabaseLock {
public:
    // Raises EDatabaseInUse when another process holds the folder and
    // EDatabaseError, naming the lock file, when it cannot be made or
    // locked or its name leads to no regular file.
    explicit TDatabaseLock(const QString& folder);

    // The folder this lock holds, absolute and clean.
    const QString& Folder() const { return m_folder; }
    const QString& FilePath() const { return m_lock.FileName(); }

private:
    QString m_folder;
    TRunLock m_lock;
};
