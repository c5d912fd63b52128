/*
 * Each scope keeps the depth the handler gave at its start, and ends exactly that level.
 */
#include "data/DbTransaction.h"

#include "data/NexusDbHandler.h"

TDbTransaction::TDbTransaction(TNexusDbHandler& db) : m_db(db), m_depth(db.BeginTransaction()) {}

TDbTransaction::TDbTransaction(TNexusDbHandler& db, int busyWaitMs)
    : m_db(db), m_depth(db.BeginTransaction(busyWaitMs))
{
}

TDbTransaction::~TDbTransaction()
{
    if (!m_finished)
        m_db.RollbackTransaction(m_depth);
}

void TDbTransaction::Commit()
{
    if (m_finished)
        throw EDatabaseError(QStringLiteral("The transaction has already ended."));
    m_db.CommitTransaction(m_depth);
    // Set only after a successful commit, so a failed one is still rolled back by the destructor.
    m_finished = true;
}
