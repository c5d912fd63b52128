/*
 * Runs TDbTransaction scopes against a TTempDatabase. A scope keeps its inserts only when Commit
 * is called, and leaving the block without it, or by an exception, drops them. A scope opened
 * inside another acts as a savepoint whose commit the outer rollback still discards. An
 * out-of-order Commit, a second Commit, or Close with a scope open each throw EDatabaseError.
 */
#include "data/DbTransaction.h"
#include "tests/data/DbTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(DbTransaction, KeepsAllOrNothing)
{
    TTempDatabase t;
    {
        TDbTransaction transaction(t.Db);
        TTempDatabase::InsertItem(t.Db, QStringLiteral("a"));
        TTempDatabase::InsertItem(t.Db, QStringLiteral("b"));
        transaction.Commit();
    }
    {
        TDbTransaction transaction(t.Db);
        TTempDatabase::InsertItem(t.Db, QStringLiteral("left without commit"));
    }
    // The exception leaves the scope through the destructor alone, with no Commit, so the insert
    // must vanish.
    EXPECT_THROW(
        {
            TDbTransaction transaction(t.Db);
            TTempDatabase::InsertItem(t.Db, QStringLiteral("ended by an error"));
            throw std::runtime_error("failure halfway");
        },
        std::runtime_error);
    EXPECT_EQ(TTempDatabase::Titles(t.Db), QStringList({"a", "b"}));

    // The data survive a reopen: the commit reached the file.
    const QString folder = t.Db.Folder();
    // Closing and reopening reads the rows back from the file rather than from the open
    // connection.
    t.Db.Close();
    t.Db.Open(folder);
    EXPECT_EQ(TTempDatabase::Titles(t.Db), QStringList({"a", "b"}));
}

TEST(DbTransaction, NestedScopesAreSavepoints)
{
    TTempDatabase t;
    {
        TDbTransaction outer(t.Db);
        TTempDatabase::InsertItem(t.Db, QStringLiteral("outer"));
        {
            TDbTransaction inner(t.Db);
            TTempDatabase::InsertItem(t.Db, QStringLiteral("inner rolled back"));
        }
        {
            TDbTransaction inner(t.Db);
            TTempDatabase::InsertItem(t.Db, QStringLiteral("inner kept"));
            inner.Commit();
        }
        outer.Commit();
    }
    EXPECT_EQ(TTempDatabase::Titles(t.Db), QStringList({"outer", "inner kept"}));

    {
        // The inner commit counts only if the outer scope commits too; here the outer ends
        // uncommitted.
        TDbTransaction outer(t.Db);
        TDbTransaction inner(t.Db);
        TTempDatabase::InsertItem(t.Db, QStringLiteral("committed inside a rolled back scope"));
        inner.Commit();
    }
    EXPECT_EQ(TTempDatabase::Titles(t.Db), QStringList({"outer", "inner kept"}));
}

TEST(DbTransaction, MisuseIsRefused)
{
    TTempDatabase t;
    TDbTransaction outer(t.Db);
    {
        TDbTransaction inner(t.Db);
        EXPECT_THROW(outer.Commit(), EDatabaseError) << "the inner scope is still open";
        EXPECT_THROW(t.Db.Close(), EDatabaseError);
        inner.Commit();
        EXPECT_THROW(inner.Commit(), EDatabaseError);
    }
    // Once the scopes have ended innermost first, Close is accepted.
    outer.Commit();
    t.Db.Close();
}
