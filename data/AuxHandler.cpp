/*
 * Keeps one lookup table's items in memory and in the database together. BuildStatements fills the
 * SQL for the kind's table and column prefix once, and Load reads the rows into the list or
 * creates the table. Add, Exchange and Delete write first and change the list only after the write
 * or its commit succeeded. The type, priority and status handlers override CreateTable to add
 * their built-in rows after the shared "-- unknown --" row. CreateLookupHandler picks the class
 * for a kind, and FitLookupName bounds every name that is stored.
 */
#include "data/AuxHandler.h"

#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "library/core/TextHelpers.h"

#include <array>
#include <stdexcept>

// Delegates so that the kind's fixed names are looked up once and feed both the public fields and
// the statements.
TAuxHandler::TAuxHandler(TNexusDbHandler& db, TLookupKind kind) : TAuxHandler(db, LookupTableDef(kind)) {}

TAuxHandler::TAuxHandler(TNexusDbHandler& db, const TLookupTableDef& table)
    : Kind(table.Kind), ItemName(QLatin1String(table.ItemName)), TableName(QLatin1String(table.TableName)),
      Prefix(QLatin1String(table.Prefix)), HasImages(table.HasImages), ProtectedMaxID(table.ProtectedMaxID),
      m_db(db), m_sql(BuildStatements(table))
{
}

TAuxHandler::~TAuxHandler() = default;

// Each pattern has <T> replaced by the table name and <P> by the column prefix; with the prefix
// "Cat", n<P>ID becomes nCatID. The column types are filled in afterwards through QString::arg.
TAuxHandler::TStatements TAuxHandler::BuildStatements(const TLookupTableDef& table)
{
    const QString name = QLatin1String(table.TableName);
    const QString prefix = QLatin1String(table.Prefix);
    const auto fill = [&](const char* pattern) {
        return QString::fromLatin1(pattern).replace(QLatin1String("<T>"), name).replace(QLatin1String("<P>"), prefix);
    };
    TStatements sql;
    sql.CreateTable = fill("CREATE TABLE <T> (n<P>ID %1 NOT NULL,n<P>SortIndex %2 NOT NULL,"
                           "s<P>Name %3 NOT NULL,n<P>ImageIndex %4 NOT NULL)")
                          .arg(QLatin1String(DbType::AutoInc), QLatin1String(DbType::DWord),
                               QLatin1String(DbType::NVarChar), QLatin1String(DbType::Word));
    // The identifier orders items of equal sort index the same on every load.
    sql.Load = fill("SELECT n<P>ID,n<P>SortIndex,s<P>Name,n<P>ImageIndex FROM <T> ORDER BY n<P>SortIndex,n<P>ID");
    // The identifier is left out because the AutoInc column assigns it; Insert reads it back with
    // GetLastAutoInc.
    sql.Insert = fill("INSERT INTO <T>(n<P>SortIndex,s<P>Name,n<P>ImageIndex) VALUES(?,?,?)");
    sql.Update = fill("UPDATE <T> SET n<P>SortIndex=?,s<P>Name=?,n<P>ImageIndex=? WHERE n<P>ID=?");
    sql.UpdateSortIndex = fill("UPDATE <T> SET n<P>SortIndex=? WHERE n<P>ID=?");
    sql.DeleteRow = fill("DELETE FROM <T> WHERE n<P>ID = ?");
    sql.MaxSortIndex = fill("SELECT MAX(n<P>SortIndex) FROM <T>");
    return sql;
}

void TAuxHandler::Load()
{
    // The items built here replace the list only when everything succeeded.
    TAuxList previous;
    // The old items are moved aside so that the rows read, or the rows a new table gets, go into
    // an empty list. On any exception the old items come back and the exception is passed on; on
    // success they are freed with previous.
    previous.swap(m_list);
    try {
        // A missing table is created through the virtual CreateTable, so a subclass's built-in
        // rows come with it. The table and its rows commit together, and nothing more is read.
        if (!m_db.TableExists(TableName)) {
            TDbTransaction transaction(m_db);
            CreateTable(true);
            transaction.Commit();
            return;
        }
        TDbQuery query = m_db.Query(m_sql.Load);
        while (query.Next()) {
            // A number that does not fit is refused rather than cut to another item's.
            const auto place = [&](const char* field) {
                // Gives ColumnInt a callable naming the field, the row's identifier as text and
                // the table, for the message when a value is refused.
                return [&query, field, this] {
                    return QStringLiteral("the field %1 of the item %2 in the table %3")
                        .arg(QLatin1String(field), query.ColumnString(0), TableName);
                };
            };
            TAux& item = NewItem();
            item.ID = query.ColumnInt(0, place("ID"));
            item.SortIndex = query.ColumnInt(1, place("SortIndex"));
            item.Name = query.ColumnString(2);
            item.ImageIndex = static_cast<std::uint16_t>(query.ColumnUInt(3));
        }
    } catch (...) {
        m_list.swap(previous);
        throw;
    }
}

void TAuxHandler::CreateTable(bool addUnknown)
{
    m_db.Exec(m_sql.CreateTable);
    if (addUnknown) {
        // Sort index 1; inserted first into a new table, this row gets identifier 1, the value
        // Delete's reset moves tasks to.
        static constexpr TBuiltInRow Unknown[] = {{1, UnknownLookupName, 0}};
        AddBuiltInRows(Unknown);
    }
}

void TAuxHandler::AddBuiltInRows(std::span<const TBuiltInRow> rows)
{
    // Each row enters the list before it is written, and Insert then gives it its identifier. Rows
    // go in array order, so in a new table their identifiers follow that order.
    for (const TBuiltInRow& row : rows) {
        TAux& item = NewItem();
        item.Name = QString::fromUtf8(row.Name);
        item.ImageIndex = row.ImageIndex;
        item.SortIndex = row.SortIndex;
        Insert(item);
    }
}

QString TAuxHandler::GetNameByID(std::int32_t id) const
{
    const TAux* item = FindByID(id);
    return item ? item->Name : QString();
}

QString TAuxHandler::GetNameByIndex(int position) const
{
    return Items(position).Name;
}

std::int32_t TAuxHandler::GetIDByIndex(int position) const
{
    return Items(position).ID;
}

int TAuxHandler::IndexOfID(std::int32_t id) const
{
    const TAux* item = FindByID(id);
    // The 0 for an unknown identifier is also the position of the first item, the "-- unknown --"
    // one.
    return item ? m_list.IndexOf(*item) : 0;
}

std::int32_t TAuxHandler::GetSortIndexByID(std::int32_t id) const
{
    const TAux* item = FindByID(id);
    return item ? item->SortIndex : 0;
}

TAux& TAuxHandler::NewItem()
{
    return m_list.Add();
}

void TAuxHandler::Insert(TAux& item)
{
    // The name is cut before the write so that the item in memory and the row hold the same text.
    item.Name = FitLookupName(item.Name);
    // An identifier out of range is refused after the insert: the row goes with the refusal.
    TDbTransaction transaction(m_db);
    m_db.Exec(m_sql.Insert, item.SortIndex, item.Name, std::uint32_t{item.ImageIndex});
    const std::int32_t id = m_db.GetLastAutoInc(TableName);
    transaction.Commit();
    // The identifier is set only after the commit, so a failed insert leaves the item's ID
    // unchanged.
    item.ID = id;
}

TAux& TAuxHandler::Add(const QString& name, std::uint16_t imageIndex)
{
    TAux written;
    written.Name = name;
    written.ImageIndex = imageIndex;
    // With sort indexes up to 15, the new item gets 16; with an empty table it gets 1. The item is
    // built outside the list and copied into a new entry only after Insert succeeded, so a failed
    // write adds nothing.
    written.SortIndex = GetMaxSortIndex() + 1;
    Insert(written);
    TAux& item = NewItem();
    item = written;
    return item;
}

void TAuxHandler::Update(TAux& item)
{
    item.Name = FitLookupName(item.Name);
    // The row is found by item.ID. This write has no transaction, and apart from the cut name the
    // list is untouched.
    m_db.Exec(m_sql.Update, item.SortIndex, item.Name, std::uint32_t{item.ImageIndex}, item.ID);
}

void TAuxHandler::UpdateSortIndex(const TAux& item)
{
    WriteSortIndex(item.ID, item.SortIndex);
}

void TAuxHandler::WriteSortIndex(std::int32_t id, std::int32_t sortIndex)
{
    m_db.Exec(m_sql.UpdateSortIndex, sortIndex, id);
}

void TAuxHandler::DeleteRow(const TAux& item)
{
    m_db.Exec(m_sql.DeleteRow, item.ID);
}

std::int32_t TAuxHandler::GetMaxSortIndex()
{
    TDbQuery query = m_db.Query(m_sql.MaxSortIndex);
    // MAX of no rows is NULL, which reads as 0.
    return query.Next() ? query.ColumnInt(0) : 0;
}

void TAuxHandler::Exchange(int i, int j)
{
    TAux& a = m_list.Items(i);
    TAux& b = m_list.Items(j);
    // Passing the same position twice returns here without writing.
    if (&a == &b)
        return;
    {
        TDbTransaction transaction(m_db);
        WriteSortIndex(a.ID, b.SortIndex);
        WriteSortIndex(b.ID, a.SortIndex);
        transaction.Commit();
    }
    // Example: a at position 1 with sort index 3 and b at position 2 with 5. The rows get 5 and 3,
    // the values are swapped in memory and the entries change places. Position 1 then holds b with
    // 3 and position 2 holds a with 5, so the list stays in ascending sort index.
    std::swap(a.SortIndex, b.SortIndex);
    m_list.Exchange(i, j);
}

bool TAuxHandler::Delete(std::int32_t id, const TResetTasks& resetTasksInDb)
{
    const TAux* item = FindByID(id);
    // Protection goes by identifier: an item with an identifier up to ProtectedMaxID is kept,
    // whatever its position.
    if (!item || id <= ProtectedMaxID)
        return false;
    if (!resetTasksInDb)
        throw std::invalid_argument("deleting a lookup item needs the reset of the tasks that use it");
    // Checked before writing: the list must be able to follow the table.
    m_list.RequireRemovable(*item);
    {
        TDbTransaction transaction(m_db);
        // The tasks are reset before the row is deleted, inside the same transaction. If either
        // step throws, the commit is skipped and the list is left alone.
        resetTasksInDb(Prefix, id);
        DeleteRow(*item);
        transaction.Commit();
    }
    m_list.Remove(*item);
    return true;
}

bool TAuxHandler::NameExists(const QString& name) const
{
    for (int i = 0; i < m_list.Count(); ++i)
        if (FastSameText(m_list.Items(i).Name, name))
            return true;
    return false;
}

bool TAuxHandler::NameExistsExcept(const QString& name, std::int32_t id) const
{
    for (int i = 0; i < m_list.Count(); ++i) {
        const TAux& item = m_list.Items(i);
        // The identifier test skips the edited item, so its own unchanged name never counts as a
        // clash.
        if (item.ID != id && FastSameText(item.Name, name))
            return true;
    }
    return false;
}

void TAuxHandler::FillStrings(TAuxEntryList& strings)
{
    for (int i = 0; i < m_list.Count(); ++i) {
        TAux& item = m_list.Items(i);
        // Each entry points at the list's item. Items are allocated one by one, so the pointer
        // stays valid across Exchange and stays valid as long as the item is in the list.
        strings.append({item.Name, &item});
    }
}

void TAuxHandler::FillStringsWithIDs(TNamedValueList& strings, bool addAll) const
{
    // -1 matches no item, because FindByID refuses negative identifiers.
    if (addAll)
        strings.append({QStringLiteral("All"), -1});
    for (int i = 0; i < m_list.Count(); ++i) {
        const TAux& item = m_list.Items(i);
        strings.append({item.Name, item.ID});
    }
}

void TAuxHandler::FillImageIndexList(QVector<int>& images, bool addNil) const
{
    // Unlike the other fill methods, this one clears the target first.
    images.clear();
    if (addNil)
        images.append(0);
    for (int i = 0; i < m_list.Count(); ++i)
        images.append(m_list.Items(i).ImageIndex);
}

// --- the handlers with built-in rows ------------------------------------------
// In a new table the rows get identifiers 1, 2, 3 ... in insertion order, so
// each built-in row's identifier equals its sort index.

TTypeHandler::TTypeHandler(TNexusDbHandler& db) : TAuxHandler(db, TLookupKind::Type) {}

void TTypeHandler::CreateTable(bool addUnknown)
{
    // The base call runs first, so "-- unknown --" takes identifier 1 and the rows below get 2 to
    // 15. Without addUnknown the table is created empty and these rows are skipped as well.
    TAuxHandler::CreateTable(addUnknown);
    static constexpr TBuiltInRow Rows[] = {
        {2, "Call", 35},    {3, "Mail", 36},    {4, "Meet", 37},     {5, "Trash", 38},   {6, "Find", 39},
        {7, "Arrange", 40}, {8, "Fix", 41},     {9, "Buy", 42},      {10, "Invest", 43}, {11, "Talk to", 44},
        {12, "Write", 45},  {13, "Check", 46},  {14, "Fix bug", 47}, {15, "Idea", 48},
    };
    if (addUnknown)
        AddBuiltInRows(Rows);
}

TPriorityHandler::TPriorityHandler(TNexusDbHandler& db) : TAuxHandler(db, TLookupKind::Priority) {}

void TPriorityHandler::CreateTable(bool addUnknown)
{
    TAuxHandler::CreateTable(addUnknown);
    static constexpr TBuiltInRow Rows[] = {{2, "Low", 1}, {3, "Medium", 2}, {4, "High", 3}, {5, "Urgent", 4}};
    if (addUnknown)
        AddBuiltInRows(Rows);
}

TStatusHandler::TStatusHandler(TNexusDbHandler& db) : TAuxHandler(db, TLookupKind::Status) {}

void TStatusHandler::CreateTable(bool addUnknown)
{
    TAuxHandler::CreateTable(addUnknown);
    static constexpr TBuiltInRow Rows[] = {{2, "Created", 26},     {3, "Open", 29},       {4, "Waiting", 28},
                                           {5, "Put on hold", 27}, {6, "Cancelled", 49}, {7, "OK", 30}};
    if (addUnknown)
        AddBuiltInRows(Rows);
}

// Category and Resource, like any kind the switch does not list, get a plain TAuxHandler whose new
// table holds only "-- unknown --".
std::unique_ptr<TAuxHandler> CreateLookupHandler(TNexusDbHandler& db, TLookupKind kind)
{
    switch (kind) {
    case TLookupKind::Type:
        return std::make_unique<TTypeHandler>(db);
    case TLookupKind::Priority:
        return std::make_unique<TPriorityHandler>(db);
    case TLookupKind::Status:
        return std::make_unique<TStatusHandler>(db);
    case TLookupKind::Category:
    case TLookupKind::Resource:
        break;
    }
    return std::make_unique<TAuxHandler>(db, kind);
}

// Insert and Update both pass names through here, so the list and the row agree on the cut name.
QString FitLookupName(const QString& name)
{
    return CutToLength(name, LookupNameLength);
}
