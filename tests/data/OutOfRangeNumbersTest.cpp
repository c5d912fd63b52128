// Tables edited outside the program can hold numbers beyond the 32 bits the
// program keeps. Such a table is refused, naming the row, before anything is
// written; and an insert refused because no identifier is left writes no row.
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"
#include "tests/support/QStringPrinter.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testing::HasSubstr;

namespace {

const QString Live = QLatin1String(TodoTable::Live);
const QString Archive = QLatin1String(TodoTable::Archive);

// 2^32 + 1: cut to 32 bits it would read as 1, the identifier of "Target"
// (of the item "-- unknown --" among the categories).
constexpr char BeyondRange[] = "4294967297";

// Both task tables and the categories, each with a target task or item and
// the row a test edits as another program would.
struct TEditedDatabase {
    TEditedDatabase()
    {
        Categories.Load(); // creates the table with its item 1
        Categories.Add(QStringLiteral("Edited outside"), 0);
        TArchiveHandler(Db).LoadAll();
        TTodoHandler writer(Db);
        writer.LoadAll();
        std::int32_t id = 0;
        for (const QString& table : {Live, Archive}) {
            for (const char* title : {"Target", "Edited outside", "Child"}) {
                TTodo task;
                task.ID = ++id;
                task.Title = QLatin1String(title);
                writer.DbInsertWithID(task, table);
            }
        }
    }

    // Every row of the three tables, for comparisons before and after.
    QStringList Rows()
    {
        QStringList rows;
        for (const QString& table : {Live, Archive, Categories.TableName}) {
            TDbQuery query = Db.Query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (query.Next()) {
                QStringList values;
                for (int column = 0; column < 32 && (table != Categories.TableName || column < 4); ++column)
                    values << query.ColumnString(column);
                rows << table + QLatin1Char(':') + values.join(QLatin1Char(','));
            }
        }
        return rows;
    }

    QTemporaryDir Dir;
    TNexusDbHandler Db{Dir.path()};
    TAuxHandler Categories{Db, TLookupKind::Category};
};

int RowCount(TNexusDbHandler& db, const QString& table)
{
    TDbQuery count = db.Query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return count.Next() ? count.ColumnInt(0) : -1;
}

} // namespace

TEST(OutOfRangeNumbers, ATableWithANumberBeyondThirtyTwoBitsIsRefusedNamingTheRowAndLeftAsItWas)
{
    struct TCase {
        const char* Name;
        const char* Edit; // <T> the table, <N> the number out of range
        const char* Table;
        std::function<void(TEditedDatabase&)> Load;
        const char* Message;
    };
    const auto loadLive = [](TEditedDatabase& d) { TTodoHandler(d.Db).LoadAll(); };
    const auto loadArchive = [](TEditedDatabase& d) { TArchiveHandler(d.Db).LoadAll(); };
    const TCase cases[] = {
        {"a task's identifier", "UPDATE <T> SET nTdoID=<N> WHERE sTdoTitle='Edited outside'", "Todos", loadLive,
         "the field ID of the task 4294967297 in the table Todos"},
        {"a parent link", "UPDATE <T> SET nTdoParentID=<N> WHERE sTdoTitle='Child'", "Todos", loadLive,
         "the field ParentID of the task 3 in the table Todos"},
        {"a template link", "UPDATE <T> SET nTdoClonedFromTemplateID=<N> WHERE sTdoTitle='Child'", "Todos",
         loadLive, "the field ClonedFromTemplateID of the task 3 in the table Todos"},
        {"a lookup value", "UPDATE <T> SET nTdoCatID=<N> WHERE sTdoTitle='Child'", "Todos", loadLive,
         "the field CatID of the task 3 in the table Todos"},
        {"an archived task's parent link", "UPDATE <T> SET nTdoParentID=<N> WHERE sTdoTitle='Child'",
         "ArchivedTodos", loadArchive, "the field ParentID of the task 6 in the table ArchivedTodos"},
        {"a category's identifier", "UPDATE <T> SET nCatID=<N> WHERE sCatName='Edited outside'", "Categories",
         [](TEditedDatabase& d) { TAuxHandler(d.Db, TLookupKind::Category).Load(); },
         "the field ID of the item 4294967297 in the table Categories"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditedDatabase database;
        database.Db.Exec(QString::fromLatin1(c.Edit)
                             .replace(QLatin1String("<T>"), QLatin1String(c.Table))
                             .replace(QLatin1String("<N>"), QLatin1String(BeyondRange)));
        const QStringList before = database.Rows();

        try {
            c.Load(database);
            ADD_FAILURE() << "the table was loaded";
        } catch (const EDatabaseError& error) {
            EXPECT_THAT(error.Message().toStdString(), HasSubstr(c.Message));
            EXPECT_THAT(error.Message().toStdString(), HasSubstr("is out of range"));
        }
        EXPECT_EQ(database.Rows(), before);
    }
}

TEST(OutOfRangeNumbers, AnInsertRefusedForWantOfAnIdentifierLeavesNoRow)
{
    struct TCase {
        const char* Name;
        const char* Table;
        std::function<void(TEditedDatabase&)> Insert;
    };
    // A task is not refused there: it takes a free identifier below the limit.
    const TCase cases[] = {
        {"a category", "Categories", [](TEditedDatabase& d) { d.Categories.Add(QStringLiteral("New"), 0); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TEditedDatabase database;
        // The last identifier given is the highest a 32-bit field holds.
        database.Db.Exec(QStringLiteral("UPDATE sqlite_sequence SET seq=2147483647 WHERE name=?"),
                         QString::fromLatin1(c.Table));
        const int rows = RowCount(database.Db, QLatin1String(c.Table));

        EXPECT_THROW(c.Insert(database), EDatabaseError);

        EXPECT_EQ(RowCount(database.Db, QLatin1String(c.Table)), rows);
    }
}
