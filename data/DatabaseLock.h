#pragma once

#include <QLockFile>
#include <QString>

// Holds the lock file of a database folder for its lifetime, so a second
// process cannot open the same database. A lock left behind by a copy that
// crashed is taken over (see TakeRunLock).
class TDatabaseLock {
public:
    // Raises EDatabaseInUse when another process holds the folder and
    // EDatabaseError when the lock file cannot be written.
    explicit TDatabaseLock(const QString& folder);

    const QString& FilePath() const { return m_path; }

private:
    QString m_path;
    QLockFile m_file;
};
