/*
 * Tests TNexusDbHandler and its TDbQuery statements against a SQLite file in a temporary folder,
 * mostly through TTempDatabase's Items table and its insert and count helpers. The checks cover
 * table lookups in the catalogue, the last identifier per table, and the round trip of text,
 * integers, flags and date-times under any locale. They also check that one statement can be bound
 * and run again, and that two runs of the same SQL can be open at once. The last tests pin the
 * error messages and show that columns can be read only while a row is current.
 */
#include "data/NexusDbHandler.h"
#include "tests/support/TestDates.h"
#include "tests/data/DbTestSupport.h"

#include <QLocale>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using testing::HasSubstr;

namespace {

} // namespace

TEST(NexusDbHandler, TableExistsFollowsTheCatalogue)
{
    QTemporaryDir dir;
    TNexusDbHandler db(dir.path());
    EXPECT_FALSE(db.TableExists(QStringLiteral("Items")));
    TTempDatabase::CreateItems(db);
    // Once the table is created, the lookup finds it.
    EXPECT_TRUE(db.TableExists(QStringLiteral("Items")));
    // SQLite resolves table names without regard to case.
    EXPECT_TRUE(db.TableExists(QStringLiteral("items")));
    // The name is a bound value: text that would widen the query matches nothing.
    EXPECT_FALSE(db.TableExists(QStringLiteral("x' OR '1'='1")));
    // A prefix of an existing name does not count; only the whole name matches.
    EXPECT_FALSE(db.TableExists(QStringLiteral("Item")));
}

TEST(NexusDbHandler, LastAutoIncIsThatOfTheTablesOwnLastInsert)
{
    TTempDatabase t;
    TNexusDbHandler& db = t.Db;
    // A second table with the same column types as Items, so its identifiers count up on their
    // own.
    db.Exec(QStringLiteral("CREATE TABLE Others (nID %1 NOT NULL,sName %2 NOT NULL)")
                .arg(QLatin1String(DbType::AutoInc), QLatin1String(DbType::NVarChar)));

    // Before any insert, a table answers 0.
    EXPECT_EQ(db.GetLastAutoInc(QStringLiteral("Items")), 0);
    EXPECT_EQ(TTempDatabase::InsertItem(db, QStringLiteral("first")), 1);
    EXPECT_EQ(TTempDatabase::InsertItem(db, QStringLiteral("second")), 2);

    db.Exec(QStringLiteral("INSERT INTO Others(sName) VALUES(?)"), QStringLiteral("other"));
    EXPECT_EQ(db.GetLastAutoInc(QStringLiteral("Others")), 1);
    // Each table keeps its own last identifier, and a table that was never used answers 0.
    EXPECT_EQ(db.GetLastAutoInc(QStringLiteral("Items")), 2) << "an insert elsewhere must not change it";
    EXPECT_EQ(db.GetLastAutoInc(QStringLiteral("NeverUsed")), 0);

    // Identifiers are never reused, even when the highest row is gone.
    db.Exec(QStringLiteral("DELETE FROM Items WHERE nID = ?"), 2);
    EXPECT_EQ(TTempDatabase::InsertItem(db, QStringLiteral("third")), 3);
}

TEST(NexusDbHandler, ValuesRoundTripUnchanged)
{
    TTempDatabase t;
    // A null QString, tabs, newlines, characters outside the Basic Multilingual Plane and SQL text
    // must all come back unchanged when each is bound as a value.
    const QString titles[] = {
        QStringLiteral("O'Brien's \"big\" day"),
        QStringLiteral("'); DROP TABLE Items; --"),
        QStringLiteral("Why? Because ?"),
        QString(),
        QStringLiteral("Grüße ✓ 😀"),
        QStringLiteral("line one\nline two\ttab"),
    };
    for (const QString& title : titles) {
        const int id = TTempDatabase::InsertItem(t.Db, title);
        TDbQuery query = t.Db.Query(QStringLiteral("SELECT sTitle FROM Items WHERE nID = ?"));
        query.Bind(id);
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.ColumnString(0), title);
        EXPECT_FALSE(query.Next());
    }
    // The title holding a DROP TABLE statement was stored as text; the table is still there.
    EXPECT_TRUE(t.Db.TableExists(QStringLiteral("Items")));

    struct Numbers {
        std::int32_t count;
        std::uint32_t mask;
        bool flag;
    };
    // The cases cover the 32-bit extremes: int32 minimum and maximum, uint32 maximum, and a mask
    // with only the top bit set, read back through ColumnUInt without a change of sign.
    const Numbers cases[] = {
        {0, 0u, false},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max(), true},
        {std::numeric_limits<std::int32_t>::max(), 0x80000000u, false},
    };
    t.Db.Exec(QStringLiteral("CREATE TABLE Numbers (nCount INTEGER NOT NULL,nMask INTEGER NOT NULL,bFlag INTEGER NOT NULL)"));
    for (const Numbers& c : cases) {
        t.Db.Exec(QStringLiteral("DELETE FROM Numbers"));
        t.Db.Exec(QStringLiteral("INSERT INTO Numbers VALUES(?,?,?)"), c.count, c.mask, c.flag);
        TDbQuery query = t.Db.Query(QStringLiteral("SELECT nCount,nMask,bFlag FROM Numbers"));
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.ColumnInt(0), c.count);
        EXPECT_EQ(query.ColumnUInt(1), c.mask);
        EXPECT_EQ(query.ColumnBool(2), c.flag);
    }
}

TEST(NexusDbHandler, DateTimesAreStoredToTheMinuteInEveryLocale)
{
    TTempDatabase t;
    // Finnish writes times as 10.41: the stored form must not follow it.
    const struct LocaleGuard {
        // The destructor restores the previous default locale even when an ASSERT leaves the test
        // early.
        QLocale saved;
        ~LocaleGuard() { QLocale::setDefault(saved); }
    } guard;
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));

    struct Case {
        TDateTime value;
        const char* stored;
        TDateTime readBack;
    };
    const Case cases[] = {
        // Seconds are dropped, not rounded.
        {At(2024, 5, 17, 10, 41, 59), "2024-05-17 10:41:00", At(2024, 5, 17, 10, 41)},
        {At(2024, 12, 31, 23, 59, 59, 999), "2024-12-31 23:59:00", At(2024, 12, 31, 23, 59)},
        // "Not set" is the day zero and comes back as exactly 0.
        {TDateTime(), "1899-12-30 00:00:00", TDateTime()},
        // A time that does not exist locally (clocks go forward) is kept as written.
        {At(2024, 3, 31, 2, 30), "2024-03-31 02:30:00", At(2024, 3, 31, 2, 30)},
        {TDateTime(-1.25), "1899-12-29 06:00:00", TDateTime(-1.25)},
    };
    for (const Case& c : cases) {
        const int id = TTempDatabase::InsertItem(t.Db, QStringLiteral("x"), c.value);
        // The same column is selected twice, so one row shows both the stored text and what
        // ColumnDateTime reads from it.
        TDbQuery query = t.Db.Query(QStringLiteral("SELECT dDue, dDue FROM Items WHERE nID = ?"));
        query.Bind(id);
        ASSERT_TRUE(query.Next());
        EXPECT_EQ(query.ColumnString(0), QLatin1String(c.stored));
        EXPECT_EQ(query.ColumnDateTime(1).value(), c.readBack.value()) << c.stored;
    }
}

TEST(NexusDbHandler, ARunCanBeBoundAndExecutedAgain)
{
    TTempDatabase t;
    TDbQuery insert = t.Db.Query(QStringLiteral("INSERT INTO Items(sTitle,dDue,bFlag,nCount) VALUES(?,?,?,?)"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(insert.Bind(QStringLiteral("item %1").arg(i)).Bind(TDateTime()).Bind(false).Bind(i).Exec(), 1);
    EXPECT_EQ(TTempDatabase::CountItems(t.Db), 3);
    // Values passed to Exec bind in order; the rows with counts 2 and 3 match, so 2 rows change.
    EXPECT_EQ(t.Db.Exec(QStringLiteral("UPDATE Items SET bFlag = ? WHERE nCount >= ?"), true, 2), 2);
}

TEST(NexusDbHandler, TheSameStatementCanRunInsideItsOwnOpenRun)
{
    TTempDatabase t;
    for (const char* title : {"a", "b", "c"})
        TTempDatabase::InsertItem(t.Db, QLatin1String(title));

    const QString sql = QStringLiteral("SELECT sTitle FROM Items ORDER BY nID");
    QStringList pairs;
    TDbQuery outer = t.Db.Query(sql);
    while (outer.Next()) {
        // Opened while the outer run is still on a row; all nine pairs, in order, show the outer
        // run keeps its place while the inner one runs to its end.
        TDbQuery inner = t.Db.Query(sql);
        while (inner.Next())
            pairs << outer.ColumnString(0) + inner.ColumnString(0);
    }
    EXPECT_EQ(pairs, QStringList({"aa", "ab", "ac", "ba", "bb", "bc", "ca", "cb", "cc"}));
}

TEST(NexusDbHandler, FailuresRaiseClearErrors)
{
    TTempDatabase t;
    // Returns the message of the EDatabaseError the action throws, or "no error" if it throws
    // none; other exception types are not caught.
    const auto messageOf = [](const auto& action) -> std::string {
        try {
            action();
        } catch (const EDatabaseError& error) {
            return error.what();
        }
        return "no error";
    };
    const std::string missingTable = messageOf([&] { t.Db.Query(QStringLiteral("SELECT * FROM Missing")); });
    EXPECT_THAT(missingTable, HasSubstr("no such table: Missing"));
    // The message also names the database file, here Vantrel.db in the test folder.
    EXPECT_THAT(missingTable, HasSubstr(t.Dir.filePath(QStringLiteral("Vantrel.db")).toStdString()));

    // Too few and too many bound values are both reported with their own message.
    EXPECT_THAT(messageOf([&] { t.Db.Exec(QStringLiteral("DELETE FROM Items WHERE nID = ? OR nCount = ?"), 1); }),
                HasSubstr("takes 2 values but 1 were given"));
    EXPECT_THAT(messageOf([&] { t.Db.Exec(QStringLiteral("DELETE FROM Items WHERE nID = ?"), 1, 2); }),
                HasSubstr("more values were given than the statement takes"));

    // A text longer than its column is refused, not cut; nothing is written.
    const QString tooLong(TTempDatabase::TitleLength + 1, QLatin1Char('x'));
    EXPECT_THAT(messageOf([&] {
                    t.Db.Query(QStringLiteral("INSERT INTO Items(sTitle,dDue,bFlag,nCount) VALUES(?,?,?,?)"))
                        .Bind(tooLong, TTempDatabase::TitleLength);
                }),
                HasSubstr("A text of 21 characters does not fit a column of 20 characters"));
    // Bind threw before the statement was run, so no row was written.
    EXPECT_EQ(TTempDatabase::CountItems(t.Db), 0);

    // A damaged date in a row is named, not read as some other time.
    t.Db.Exec(QStringLiteral("INSERT INTO Items(sTitle,dDue,bFlag,nCount) VALUES('x','2024-02-30 10:00:00',0,0)"));
    EXPECT_THAT(messageOf([&] {
                    TDbQuery query = t.Db.Query(QStringLiteral("SELECT dDue FROM Items"));
                    query.Next();
                    query.ColumnDateTime(0);
                }),
                HasSubstr("the value \"2024-02-30 10:00:00\" in column dDue is not a date and time"));
}

TEST(NexusDbHandler, ColumnsAreReadFromTheCurrentRowOnly)
{
    TTempDatabase t;
    for (const char* title : {"a", "b"})
        TTempDatabase::InsertItem(t.Db, QLatin1String(title));

    TDbQuery query = t.Db.Query(QStringLiteral("SELECT sTitle, nID FROM Items ORDER BY nID"));
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.ColumnString(0), QStringLiteral("a"));
    // The query has two columns, 0 and 1, so both 2 and -1 are out of range.
    EXPECT_THROW(query.ColumnInt(2), EDatabaseError);
    EXPECT_THROW(query.ColumnInt(-1), EDatabaseError);
    ASSERT_TRUE(query.Next());
    EXPECT_EQ(query.ColumnString(0), QStringLiteral("b"));
    EXPECT_EQ(query.ColumnInt(1), 2);
    EXPECT_FALSE(query.Next());
    EXPECT_THROW(query.ColumnString(0), EDatabaseError) << "no row after the last one";

    TDbQuery again = t.Db.Query(QStringLiteral("SELECT sTitle, nID FROM Items ORDER BY nID"));
    // A new query has no current row until its first Next, so reading a column before it throws.
    EXPECT_THROW(again.ColumnString(0), EDatabaseError) << "no row before the first step";
    ASSERT_TRUE(again.Next());
    EXPECT_EQ(again.ColumnString(0), QStringLiteral("a"));
}
