#pragma once

class TNexusDbHandler;

// A unit of work that happens whole or not at all: begun on construction,
// kept by Commit, rolled back by the destructor when Commit was not reached.
//
// Scopes nest: an inner scope is a savepoint of the outer one. Rolling the
// inner scope back undoes only its own work; committing it keeps its work
// for the outer scope to commit or roll back. Scopes must end innermost first.
class TDbTransaction {
public:
    explicit TDbTransaction(TNexusDbHandler& db);
    // Gives up with an error when another program's write holds the
    // database for longer than busyWaitMs, instead of the usual wait.
    TDbTransaction(TNexusDbHandler& db, int busyWaitMs);
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;

    void Commit();

private:
    TNexusDbHandler& m_db;
    const int m_depth;
    bool m_finished = false;
};
