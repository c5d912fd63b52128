/*
 * Tests the five lookup tables that TAuxHandler keeps over a TNexusDbHandler database: their
 * built-in rows, how changes persist, how deletion is protected and rolled back, and the list and
 * fill queries. TLookupFolder owns a temporary folder and its database, and Loaded builds and
 * loads a handler on it. Reopen closes and reopens the database so the same data can be loaded
 * again. Each check compares the in-memory list, read with ItemsOf, against the table on disk,
 * read with RowsOf. TTaskTables supplies minimal task tables so that the reset callback given to
 * Delete can be tested inside its transaction. The last test covers TAuxList's refusal to remove
 * its first item.
 */
#include "data/AuxHandler.h"
#include "data/NexusDbHandler.h"
#include "tests/support/QStringPrinter.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// One lookup item reduced to the four fields under test; the defaulted == lets EXPECT_EQ compare
// whole vectors of rows.
struct TRow {
    std::int32_t ID;
    std::int32_t SortIndex;
    QString Name;
    int ImageIndex;
    bool operator==(const TRow&) const = default;
};

// Found by gtest so that failing comparisons print rows as {ID, SortIndex, "Name", ImageIndex}
// instead of raw bytes.
void PrintTo(const TRow& row, std::ostream* out)
{
    *out << "{" << row.ID << ", " << row.SortIndex << ", \"" << row.Name.toStdString() << "\", " << row.ImageIndex
         << "}";
}

// The items in list order.
std::vector<TRow> ItemsOf(const TAuxHandler& handler)
{
    std::vector<TRow> rows;
    // Walks positions 0..Count()-1, so the result follows the handler's list order, not
    // identifiers or sort indexes.
    for (int i = 0; i < handler.Count(); ++i) {
        const TAux& item = handler.Items(i);
        rows.push_back({item.ID, item.SortIndex, item.Name, item.ImageIndex});
    }
    return rows;
}

// The table's rows by identifier, read by the column names other code relies on.
std::vector<TRow> RowsOf(TNexusDbHandler& db, const QString& table, const QString& prefix)
{
    // %1 is the table and %2 the column prefix; for example "Priorities" with "Pri" reads nPriID,
    // nPriSortIndex, sPriName and nPriImageIndex. Ordering by identifier means a comparison with
    // ItemsOf only holds while list order equals identifier order, which is why tests after an
    // Exchange compare ItemsOf alone.
    TDbQuery query = db.Query(QStringLiteral("SELECT n%2ID,n%2SortIndex,s%2Name,n%2ImageIndex FROM %1 ORDER BY n%2ID")
                                  .arg(table, prefix));
    std::vector<TRow> rows;
    while (query.Next())
        rows.push_back({query.ColumnInt(0), query.ColumnInt(1), query.ColumnString(2), query.ColumnInt(3)});
    return rows;
}

// Takes the table name and the column prefix from the handler, so each kind is read with its own
// column names.
std::vector<TRow> RowsOf(TNexusDbHandler& db, const TAuxHandler& handler)
{
    return RowsOf(db, handler.TableName, handler.Prefix);
}

// A database folder that can be closed and opened again, as between two runs.
struct TLookupFolder {
    TNexusDbHandler& Reopen()
    {
        // Destroying the old handler first closes the database before a second handler opens the
        // same folder.
        Db.reset();
        Db = std::make_unique<TNexusDbHandler>(Dir.path());
        return *Db;
    }

    std::unique_ptr<TAuxHandler> Loaded(TLookupKind kind)
    {
        // On a fresh folder, loading creates the table with its built-in rows, as the first test
        // checks; calling this again gives a new handler that reads back what earlier handlers
        // wrote.
        std::unique_ptr<TAuxHandler> handler = CreateLookupHandler(*Db, kind);
        handler->Load();
        return handler;
    }

    // Declared before Db so the folder exists when Db is built from its path and is removed only
    // after Db has been destroyed.
    QTemporaryDir Dir;
    std::unique_ptr<TNexusDbHandler> Db = std::make_unique<TNexusDbHandler>(Dir.path());
};

// The row every lookup table starts with: identifier 1, sort index 1, image 0.
const TRow Unknown{1, 1, QStringLiteral("-- unknown --"), 0};

// Live and archived task tables reduced to the lookup fields, and the reset
// that the task tables run when a lookup item is deleted.
struct TTaskTables {
    // Each table gets three tasks in categories 2, 3, 2, so deleting category 2 must move tasks 1
    // and 3 and leave task 2 alone.
    explicit TTaskTables(TNexusDbHandler& db) : Db(db)
    {
        for (const char* table : {"Todos", "ArchivedTodos"}) {
            Db.Exec(QStringLiteral("CREATE TABLE %1 (nTodoID INTEGER PRIMARY KEY, nTodoCatID INTEGER NOT NULL)")
                        .arg(QLatin1String(table)));
            for (const std::int32_t category : {2, 3, 2})
                Db.Exec(QStringLiteral("INSERT INTO %1(nTodoCatID) VALUES(?)").arg(QLatin1String(table)), category);
        }
    }

    // Moves every task of the table that uses oldId to category 1, the unknown item; the reset
    // callbacks passed to Delete call it.
    void Reset(const QString& table, std::int32_t oldId)
    {
        Db.Exec(QStringLiteral("UPDATE %1 SET nTodoCatID=1 WHERE nTodoCatID=?").arg(table), oldId);
    }

    // Categories of the table's tasks in task order, for example {2, 3, 2} before category 2 is
    // deleted and {1, 3, 1} after.
    std::vector<int> Categories(const char* table)
    {
        std::vector<int> ids;
        TDbQuery query =
            Db.Query(QStringLiteral("SELECT nTodoCatID FROM %1 ORDER BY nTodoID").arg(QLatin1String(table)));
        while (query.Next())
            ids.push_back(query.ColumnInt(0));
        return ids;
    }

    TNexusDbHandler& Db;
};

} // namespace

TEST(LookupTables, FreshFolderGetsTheFiveTablesWithTheirBuiltInRows)
{
    struct Case {
        TLookupKind Kind;
        QStringList Columns;
        std::vector<TRow> Rows;
    };
    const std::vector<Case> cases = {
        {TLookupKind::Category, {"nCatID", "nCatSortIndex", "sCatName", "nCatImageIndex"}, {Unknown}},
        {TLookupKind::Resource, {"nResID", "nResSortIndex", "sResName", "nResImageIndex"}, {Unknown}},
        {TLookupKind::Type,
         {"nTypID", "nTypSortIndex", "sTypName", "nTypImageIndex"},
         {Unknown,
          {2, 2, "Call", 35},
          {3, 3, "Mail", 36},
          {4, 4, "Meet", 37},
          {5, 5, "Trash", 38},
          {6, 6, "Find", 39},
          {7, 7, "Arrange", 40},
          {8, 8, "Fix", 41},
          {9, 9, "Buy", 42},
          {10, 10, "Invest", 43},
          {11, 11, "Talk to", 44},
          {12, 12, "Write", 45},
          {13, 13, "Check", 46},
          {14, 14, "Fix bug", 47},
          {15, 15, "Idea", 48}}},
        {TLookupKind::Priority,
         {"nPriID", "nPriSortIndex", "sPriName", "nPriImageIndex"},
         {Unknown, {2, 2, "Low", 1}, {3, 3, "Medium", 2}, {4, 4, "High", 3}, {5, 5, "Urgent", 4}}},
        {TLookupKind::Status,
         {"nStaID", "nStaSortIndex", "sStaName", "nStaImageIndex"},
         {Unknown,
          {2, 2, "Created", 26},
          {3, 3, "Open", 29},
          {4, 4, "Waiting", 28},
          {5, 5, "Put on hold", 27},
          {6, 6, "Cancelled", 49},
          {7, 7, "OK", 30}}},
    };
    // Indexed with static_cast<int>(c.Kind), so this list has to follow the enumerators' order in
    // TLookupKind.
    const QStringList tableNames = {"Categories", "Resources", "Types", "Priorities", "Status"};

    TLookupFolder folder;
    for (const Case& c : cases) {
        const QString table = tableNames[static_cast<int>(c.Kind)];
        SCOPED_TRACE(table.toStdString());
        // The table must be missing before Loaded, so the rows checked below can only come from
        // the handler's own creation of the table.
        ASSERT_FALSE(folder.Db->TableExists(table));
        const std::unique_ptr<TAuxHandler> handler = folder.Loaded(c.Kind);
        EXPECT_EQ(handler->TableName, table);
        EXPECT_EQ(ItemsOf(*handler), c.Rows);
        EXPECT_EQ(RowsOf(*folder.Db, *handler), c.Rows);

        QStringList columns;
        TDbQuery info = folder.Db->Query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
        info.Bind(table);
        while (info.Next())
            columns << info.ColumnString(0);
        EXPECT_EQ(columns, c.Columns);
    }
}

TEST(LookupTables, SecondRunLoadsWhatTheFirstWrote)
{
    TLookupFolder folder;
    std::vector<TRow> written;
    {
        // Kept in an inner block so the handler is gone before the folder is reopened.
        const std::unique_ptr<TAuxHandler> priorities = folder.Loaded(TLookupKind::Priority);
        // The second argument of Add is the image index: Someday gets identifier 6 and sort index
        // 6, Never gets 7 and 7.
        const TAux& someday = priorities->Add(QStringLiteral("Someday"), 7);
        priorities->Add(QStringLiteral("Never"), 8);
        TAux& high = *priorities->FindByID(4);
        high.Name = QStringLiteral("Very high");
        high.ImageIndex = 9;
        priorities->Update(high);
        // Swaps list positions 1 and 2 together with their sort indexes: Low {2, 2} and Medium {3,
        // 3} become Medium {3, 2} followed by Low {2, 3}.
        priorities->Exchange(1, 2);
        // No task tables exist here, so the reset callback does nothing; deleting Someday leaves a
        // gap, and Never keeps identifier 7 and sort index 7.
        ASSERT_TRUE(priorities->Delete(someday.ID, [](const QString&, std::int32_t) {}));
        written = ItemsOf(*priorities);
    }
    EXPECT_EQ(written, (std::vector<TRow>{Unknown,
                                          {3, 2, "Medium", 2},
                                          {2, 3, "Low", 1},
                                          {4, 4, "Very high", 9},
                                          {5, 5, "Urgent", 4},
                                          {7, 7, "Never", 8}}));

    // A new connection and a new handler must see every change above, including the swapped sort
    // indexes.
    folder.Reopen();
    const std::unique_ptr<TAuxHandler> again = folder.Loaded(TLookupKind::Priority);
    EXPECT_EQ(ItemsOf(*again), written);
}

TEST(LookupTables, LoadOrdersBySortIndexWhateverTheIdentifiers)
{
    TLookupFolder folder;
    // The first load only creates the table with its unknown row, so the direct inserts below get
    // identifiers 2, 3 and 4.
    folder.Loaded(TLookupKind::Category);
    for (const auto& [name, sortIndex] : {std::pair{"B", 5}, std::pair{"C", 3}, std::pair{"D", 4}})
        folder.Db->Exec(QStringLiteral("INSERT INTO Categories(nCatSortIndex,sCatName,nCatImageIndex) VALUES(?,?,0)"),
                        sortIndex, QString::fromLatin1(name));

    // B, C and D hold sort indexes 5, 3 and 4, so the list comes back as C, D, B even though B has
    // the lowest identifier.
    const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
    EXPECT_EQ(ItemsOf(*categories),
              (std::vector<TRow>{Unknown, {3, 3, "C", 0}, {4, 4, "D", 0}, {2, 5, "B", 0}}));
}

TEST(LookupTables, AddTakesTheNextSortIndex)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> resources = folder.Loaded(TLookupKind::Resource);
    // Changed behind the handler's back, so the 9 below can only come from the table; the loaded
    // list still holds sort index 1.
    folder.Db->Exec(QStringLiteral("UPDATE Resources SET nResSortIndex=9"));
    EXPECT_EQ(resources->GetMaxSortIndex(), 9);

    // Add takes the highest sort index plus one (9 + 1 = 10) and the next identifier (2), and
    // appends the item at the end of the list.
    const TAux& added = resources->Add(QStringLiteral("Ann"), 3);
    EXPECT_EQ(added.SortIndex, 10);
    EXPECT_EQ(added.ID, 2);
    EXPECT_EQ(&resources->Items(resources->Count() - 1), &added);
    EXPECT_EQ(RowsOf(*folder.Db, *resources).back(), (TRow{2, 10, "Ann", 3}));

    // Rows removed behind the program's back leave no highest sort index.
    folder.Db->Exec(QStringLiteral("DELETE FROM Resources"));
    // An empty table yields 0 rather than an error.
    EXPECT_EQ(resources->GetMaxSortIndex(), 0);
}

TEST(LookupTables, ProtectedItemsAreNeverDeleted)
{
    struct Case {
        TLookupKind Kind;
        std::int32_t ProtectedMaxID;
    };
    TLookupFolder folder;
    // ProtectedMaxID is the highest protected identifier: priorities 1..5 and statuses 1..7 are
    // all built-in rows, while the other three kinds protect only the unknown row.
    for (const Case& c : {Case{TLookupKind::Category, 1}, Case{TLookupKind::Resource, 1}, Case{TLookupKind::Type, 1},
                          Case{TLookupKind::Priority, 5}, Case{TLookupKind::Status, 7}}) {
        const std::unique_ptr<TAuxHandler> handler = folder.Loaded(c.Kind);
        SCOPED_TRACE(handler->TableName.toStdString());
        EXPECT_EQ(handler->ProtectedMaxID, c.ProtectedMaxID);
        // Added after the built-in rows, so its identifier is above ProtectedMaxID and it may be
        // deleted.
        const TAux& added = handler->Add(QStringLiteral("Mine"), 0);
        const std::vector<TRow> before = ItemsOf(*handler);

        int resets = 0;
        const auto countResets = [&](const QString&, std::int32_t) { ++resets; };
        for (std::int32_t id = 1; id <= c.ProtectedMaxID; ++id)
            EXPECT_FALSE(handler->Delete(id, countResets)) << id;
        // An identifier that is not in the table is refused in the same way, without calling the
        // reset callback.
        EXPECT_FALSE(handler->Delete(999, countResets));
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(ItemsOf(*handler), before);
        EXPECT_EQ(RowsOf(*folder.Db, *handler), before);

        const std::int32_t addedId = added.ID;
        // A permitted delete calls the reset callback exactly once and removes the item from both
        // the list and the table.
        EXPECT_TRUE(handler->Delete(addedId, countResets));
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(handler->FindByID(addedId), nullptr);
        EXPECT_EQ(RowsOf(*folder.Db, *handler).size(), before.size() - 1);
    }

    // Only identifier 1 is protected among the types: a built-in type can go.
    const std::unique_ptr<TAuxHandler> types = folder.Loaded(TLookupKind::Type);
    // Deleting Call moves Mail up to list position 1.
    EXPECT_TRUE(types->Delete(2, [](const QString&, std::int32_t) {}));
    EXPECT_EQ(types->GetNameByIndex(1), QStringLiteral("Mail"));
}

TEST(LookupTables, DeleteResetsTheTasksAndRemovesTheRowInOneTransaction)
{
    TLookupFolder folder;
    TTaskTables tasks(*folder.Db);
    const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
    // Home gets identifier 2 and image 5, Work identifier 3 and image 6; the task tables already
    // point two tasks at identifier 2.
    categories->Add(QStringLiteral("Home"), 5);
    categories->Add(QStringLiteral("Work"), 6);
    const std::vector<TRow> before = ItemsOf(*categories);

    enum class Failure { InReset, InRowDelete };
    for (const Failure failure : {Failure::InReset, Failure::InRowDelete}) {
        SCOPED_TRACE(failure == Failure::InReset ? "reset" : "row delete");
        // The trigger is created only for the second pass, and it stays in place until the
        // successful delete below.
        if (failure == Failure::InRowDelete)
            folder.Db->Exec(QStringLiteral("CREATE TRIGGER KeepHome BEFORE DELETE ON Categories "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const auto reset = [&](const QString&, std::int32_t oldId) {
            tasks.Reset(QStringLiteral("Todos"), oldId);
            if (failure == Failure::InReset)
                throw std::runtime_error("the archive cannot be written");
            tasks.Reset(QStringLiteral("ArchivedTodos"), oldId);
        };
        EXPECT_ANY_THROW(categories->Delete(2, reset));
        EXPECT_EQ(tasks.Categories("Todos"), (std::vector<int>{2, 3, 2}));
        EXPECT_EQ(tasks.Categories("ArchivedTodos"), (std::vector<int>{2, 3, 2}));
        EXPECT_EQ(ItemsOf(*categories), before);
        EXPECT_EQ(RowsOf(*folder.Db, *categories), before);
    }
    folder.Db->Exec(QStringLiteral("DROP TRIGGER KeepHome"));

    QString kind;
    // With the trigger dropped, the same delete succeeds, resets both task tables and passes the
    // kind's column prefix as the first argument.
    ASSERT_TRUE(categories->Delete(2, [&](const QString& code, std::int32_t oldId) {
        kind = code;
        tasks.Reset(QStringLiteral("Todos"), oldId);
        tasks.Reset(QStringLiteral("ArchivedTodos"), oldId);
    }));
    EXPECT_EQ(kind, QStringLiteral("Cat"));
    EXPECT_EQ(tasks.Categories("Todos"), (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(tasks.Categories("ArchivedTodos"), (std::vector<int>{1, 3, 1}));
    // Work keeps its identifier and its sort index 3; the sort indexes are not renumbered after
    // the delete.
    const std::vector<TRow> after = {Unknown, {3, 3, "Work", 6}};
    EXPECT_EQ(ItemsOf(*categories), after);
    EXPECT_EQ(RowsOf(*folder.Db, *categories), after);
}

TEST(LookupTables, ExchangeWritesBothRowsOrNeither)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> status = folder.Loaded(TLookupKind::Status);
    const std::vector<TRow> before = ItemsOf(*status);

    // The second of the two writes is refused: the first must not stay.
    folder.Db->Exec(QStringLiteral("CREATE TRIGGER KeepOpen BEFORE UPDATE ON Status WHEN NEW.nStaID = 3 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Exchange(1, 2) writes Created (identifier 2) and Open (identifier 3); the trigger refuses
    // the write to 3, and the list must also stay as it was.
    EXPECT_ANY_THROW(status->Exchange(1, 2));
    EXPECT_EQ(ItemsOf(*status), before);
    EXPECT_EQ(RowsOf(*folder.Db, *status), before);
    folder.Db->Exec(QStringLiteral("DROP TRIGGER KeepOpen"));

    status->Exchange(1, 2);
    const std::vector<TRow> swapped = {Unknown,
                                       {3, 2, "Open", 29},
                                       {2, 3, "Created", 26},
                                       {4, 4, "Waiting", 28},
                                       {5, 5, "Put on hold", 27},
                                       {6, 6, "Cancelled", 49},
                                       {7, 7, "OK", 30}};
    EXPECT_EQ(ItemsOf(*status), swapped);
    // A freshly loaded handler sees Open at position 1, so the swapped sort indexes reached the
    // table.
    EXPECT_EQ(folder.Loaded(TLookupKind::Status)->GetNameByIndex(1), QStringLiteral("Open"));

    // Seven statuses occupy positions 0..6, so 7 is out of range, and the valid first position
    // must not be changed either.
    EXPECT_THROW(status->Exchange(1, 7), std::out_of_range);
    EXPECT_EQ(ItemsOf(*status), swapped);
}

TEST(LookupTables, NamesAreCutToTheColumnLength)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
    // The category name column holds 64 UTF-16 units, as the cuts below show.
    const QString sixtyFour(64, u'x');
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units

    // 66 units are cut to the first 64.
    const TAux& cut = categories->Add(sixtyFour + QStringLiteral("yz"), 0);
    EXPECT_EQ(cut.Name, sixtyFour);
    // 63 units plus a two-unit character make 65, and a cut at 64 would split the pair, so the
    // whole character is dropped and 63 units remain.
    const TAux& split = categories->Add(QString(63, u'a') + smiley, 0);
    EXPECT_EQ(split.Name, QString(63, u'a'));
    TAux& edited = categories->Add(QStringLiteral("short"), 0);
    edited.Name = QString(65, u'e');
    // Update cuts the name it is given in place as well, from 65 units to 64.
    categories->Update(edited);
    EXPECT_EQ(edited.Name, QString(64, u'e'));

    const std::vector<TRow> written = ItemsOf(*categories);
    EXPECT_EQ(RowsOf(*folder.Db, *categories), written);
    folder.Reopen();
    EXPECT_EQ(ItemsOf(*folder.Loaded(TLookupKind::Category)), written);
}

TEST(LookupTables, NamesWithQuotesRoundTrip)
{
    // Quotes, SQL text, non-ASCII letters, a backslash and a question mark must all survive Add,
    // Update and a reload unchanged.
    const QStringList names = {"O'Brien's", "''", "x'); DROP TABLE Categories; --", "\"quoted\"", "Größe ÄÖÜ",
                               "back\\slash ?"};
    TLookupFolder folder;
    {
        const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
        for (const QString& name : names)
            categories->Add(name, 0);
        // Identifier 2 is the first name added, so it replaces expected[0] after the rename.
        TAux& renamed = *categories->FindByID(2);
        renamed.Name = QStringLiteral("it's renamed");
        categories->Update(renamed);
    }
    folder.Reopen();
    const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
    QStringList loaded;
    // Starts at 1 to skip the unknown row at position 0.
    for (int i = 1; i < categories->Count(); ++i)
        loaded << categories->GetNameByIndex(i);
    QStringList expected = names;
    expected[0] = QStringLiteral("it's renamed");
    EXPECT_EQ(loaded, expected);
}

TEST(LookupTables, MissingIdentifiersGiveNeutralAnswers)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> priorities = folder.Loaded(TLookupKind::Priority);
    // Only priorities 1..5 exist, so each of these is missing. IndexOfID answers 0, which is also
    // the position of the unknown row, so a 0 from it cannot tell a missing identifier from
    // identifier 1.
    for (const std::int32_t id : {0, 6, -1, 999}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(priorities->GetNameByID(id), QString());
        EXPECT_EQ(priorities->FindByID(id), nullptr);
        EXPECT_EQ(priorities->IndexOfID(id), 0);
        EXPECT_EQ(priorities->GetSortIndexByID(id), 0);
    }
    EXPECT_EQ(priorities->GetNameByID(4), QStringLiteral("High"));
    EXPECT_EQ(priorities->IndexOfID(4), 3);
    EXPECT_EQ(priorities->GetSortIndexByID(5), 5);
    EXPECT_EQ(priorities->GetIDByIndex(2), 3);
    // Lookups by position throw instead of answering neutrally; 5 is one past the last position.
    EXPECT_THROW(priorities->GetNameByIndex(5), std::out_of_range);
    EXPECT_THROW(priorities->GetIDByIndex(-1), std::out_of_range);
}

TEST(LookupTables, NameExistsIgnoresCaseButNotBlanks)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
    const std::int32_t home = categories->Add(QStringLiteral("home"), 0).ID;
    const std::int32_t work = categories->Add(QStringLiteral("Straße"), 0).ID;

    struct Case {
        const char* Name;
        bool Exists;
    };
    // Matching ignores letter case but not a trailing blank or a shorter name; STRASSE does not
    // match Straße, so ß is not expanded to SS, and the built-in unknown row counts as well.
    for (const Case& c : {Case{"HOME", true}, Case{"home", true}, Case{"home ", false}, Case{"hom", false},
                          Case{"STRASSE", false}, Case{"straße", true}, Case{"-- UNKNOWN --", true}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(categories->NameExists(QString::fromUtf8(c.Name)), c.Exists);
    }
    // The identifier passed in is left out of the search: home's own identifier hides its match,
    // while leaving out Straße still finds home.
    EXPECT_FALSE(categories->NameExistsExcept(QStringLiteral("Home"), home));
    EXPECT_TRUE(categories->NameExistsExcept(QStringLiteral("Home"), work));
}

TEST(LookupTables, LoadKeepsTheListWhenTheTableCannotBeRead)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> categories = folder.Loaded(TLookupKind::Category);
    categories->Add(QStringLiteral("Home"), 1);
    const std::vector<TRow> before = ItemsOf(*categories);

    // A table of that name that lacks the expected columns.
    folder.Db->Exec(QStringLiteral("DROP TABLE Categories"));
    folder.Db->Exec(QStringLiteral("CREATE TABLE Categories (nCatID INTEGER PRIMARY KEY)"));
    // The failed load throws and leaves the earlier list, including Home, in place.
    EXPECT_THROW(categories->Load(), EDatabaseError);
    EXPECT_EQ(ItemsOf(*categories), before);

    // Loading again replaces the list instead of adding to it.
    folder.Db->Exec(QStringLiteral("DROP TABLE Categories"));
    // With the table gone, Load creates it again with only the unknown row and drops Home from the
    // list.
    categories->Load();
    EXPECT_EQ(ItemsOf(*categories), std::vector<TRow>{Unknown});
    // A second load over the same table still yields one row, so Load replaces the list instead of
    // appending to it.
    categories->Load();
    EXPECT_EQ(ItemsOf(*categories), std::vector<TRow>{Unknown});
}

TEST(LookupTables, FillOperationsFollowTheListOrder)
{
    TLookupFolder folder;
    const std::unique_ptr<TAuxHandler> priorities = folder.Loaded(TLookupKind::Priority);
    // The list is now Unknown, Medium, Low, High, Urgent, and every fill below follows that order.
    priorities->Exchange(1, 2);

    TNamedValueList withAll{{QStringLiteral("kept"), 42}};
    // Appends to what the list already holds; with true, an All entry with value -1 comes before
    // the items.
    priorities->FillStringsWithIDs(withAll, true);
    EXPECT_EQ(withAll, (TNamedValueList{{"kept", 42},
                                        {"All", -1},
                                        {"-- unknown --", 1},
                                        {"Medium", 3},
                                        {"Low", 2},
                                        {"High", 4},
                                        {"Urgent", 5}}));
    TNamedValueList plain;
    priorities->FillStringsWithIDs(plain, false);
    EXPECT_EQ(plain.front(), (TNamedValue{"-- unknown --", 1}));

    QVector<int> images{99, 98};
    // Unlike the name fill, this replaces the old contents (99, 98); with true, a leading 0 stands
    // for All before the images 0, 2, 1, 3, 4.
    priorities->FillImageIndexList(images, true);
    EXPECT_EQ(images, (QVector<int>{0, 0, 2, 1, 3, 4}));
    priorities->FillImageIndexList(images, false);
    EXPECT_EQ(images, (QVector<int>{0, 2, 1, 3, 4}));

    TAuxEntryList entries;
    // Each entry points at the list's own item, not at a copy, as the address comparison below
    // checks.
    priorities->FillStrings(entries);
    ASSERT_EQ(entries.size(), priorities->Count());
    for (int i = 0; i < priorities->Count(); ++i) {
        EXPECT_EQ(entries[i].Item, &priorities->Items(i));
        EXPECT_EQ(entries[i].Name, priorities->Items(i).Name);
    }
}

TEST(LookupTables, KindCodesIgnoreCase)
{
    EXPECT_EQ(LookupKindFromPrefix(QStringLiteral("cat")), TLookupKind::Category);
    EXPECT_EQ(LookupKindFromPrefix(QStringLiteral("RES")), TLookupKind::Resource);
    EXPECT_EQ(LookupKindFromPrefix(QStringLiteral("Typ")), TLookupKind::Type);
    EXPECT_EQ(LookupKindFromPrefix(QStringLiteral("pRI")), TLookupKind::Priority);
    EXPECT_EQ(LookupKindFromPrefix(QStringLiteral("sta")), TLookupKind::Status);
    // Any text that is not one of the five codes, including an empty string, gives no kind.
    EXPECT_EQ(LookupKindFromPrefix(QStringLiteral("Todo")), std::nullopt);
    EXPECT_EQ(LookupKindFromPrefix(QString()), std::nullopt);
}

TEST(AuxList, RemoveRefusesTheFirstItem)
{
    TAuxList list;
    TAux& unknown = list.Add();
    TAux& second = list.Add();
    // Never added to the list; removing it must change nothing and must not throw.
    const TAux stranger;

    try {
        // The first item is refused with a runtime_error carrying this exact message, and the list
        // keeps both items.
        list.Remove(unknown);
        ADD_FAILURE() << "removing the first item was allowed";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Not allowed to delete \"unknown\"");
    }
    list.Remove(stranger);
    EXPECT_EQ(list.Count(), 2);

    list.Remove(second);
    EXPECT_EQ(list.Count(), 1);
    // After the second item is removed, the first item is still the same object at position 0.
    EXPECT_EQ(&list.Items(0), &unknown);
}
