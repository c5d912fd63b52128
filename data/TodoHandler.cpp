#include "data/TodoHandler.h"

#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "library/core/Clock.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

struct TColumn {
    const char* Name;
    const char* Type;
};

// The 32 columns in the order of TTodo's fields: the order of CREATE TABLE,
// INSERT and UPDATE, and the position of each column in a loaded row.
constexpr std::array<TColumn, 32> Columns = {{
    {"nTdoID", DbType::AutoInc},
    {"nTdoSortIndex", DbType::DWord},
    {"nTdoParentID", DbType::DWord},
    {"nTdoCatID", DbType::DWord},
    {"nTdoResID", DbType::DWord},
    {"sTdoTitle", DbType::NVarChar},
    {"sTdoNotes", DbType::NVarChar},
    {"nTdoPriorityID", DbType::DWord},
    {"nTdoStatusID", DbType::DWord},
    {"nTdoTypID", DbType::DWord},
    {"nTdoPercent", DbType::TinyInt},
    {"dTdoCreated", DbType::DateTime},
    {"dTdoChanged", DbType::DateTime},
    {"dTdoDue", DbType::DateTime},
    {"dTdoCompleted", DbType::DateTime},
    {"bTdoRedFlag", DbType::Boolean},
    {"bTdoGreenFlag", DbType::Boolean},
    {"bTdoBlueFlag", DbType::Boolean},
    {"sTdoReminderSoundPath", DbType::NVarChar},
    {"nTdoReminderType", DbType::TinyInt},
    {"dTdoReminder", DbType::DateTime},
    {"nTdoFlags", DbType::DWord},
    {"sTdoAssociation", DbType::NVarChar},
    {"nTdoTemplateDueMode", DbType::TinyInt},
    {"nTdoTemplateDueFactor", DbType::Word},
    {"nTdoTemplateDueFlags", DbType::DWord},
    {"nTdoTemplateShowFactor", DbType::Word},
    {"dTdoTemplateFirstDate", DbType::DateTime},
    {"dTdoTemplateLastDate", DbType::DateTime},
    {"dTdoTemplateLastDueDateCreated", DbType::DateTime},
    {"nTdoTemplateReminderFactor", DbType::Word},
    {"nTdoClonedFromTemplateID", DbType::DWord},
}};

// The columns of one lookup kind; Sta also clears what SetStatus(1) clears.
struct TLookupColumn {
    const char* Prefix;
    int Kind;
    const char* Column;
};
constexpr std::array<TLookupColumn, 5> LookupColumns = {{
    {"Cat", TodoLookupKind::Category, "nTdoCatID"},
    {"Res", TodoLookupKind::Resource, "nTdoResID"},
    {"Typ", TodoLookupKind::Type, "nTdoTypID"},
    {"Pri", TodoLookupKind::Priority, "nTdoPriorityID"},
    {"Sta", TodoLookupKind::Status, "nTdoStatusID"},
}};

const TLookupColumn& lookupColumn(const QString& kind)
{
    for (const TLookupColumn& column : LookupColumns)
        if (kind.compare(QLatin1String(column.Prefix), Qt::CaseInsensitive) == 0)
            return column;
    throw std::invalid_argument("Unknown lookup kind \"" + kind.toStdString() + "\"");
}

// Only the two task tables can be named, whatever the caller passes.
QString taskTable(const QString& name)
{
    for (const char* table : {TodoTable::Live, TodoTable::Archive})
        if (name.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return QLatin1String(table);
    throw std::invalid_argument("\"" + name.toStdString() + "\" is not a task table");
}

QString columnList(std::size_t first)
{
    QStringList names;
    for (std::size_t i = first; i < Columns.size(); ++i)
        names << QLatin1String(Columns[i].Name);
    return names.join(QLatin1Char(','));
}

QString placeholders(std::size_t count)
{
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The statement texts of one task table, built once.
struct TTaskSql {
    explicit TTaskSql(const QString& table)
    {
        QStringList definitions;
        QStringList assignments;
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            const QString name = QLatin1String(Columns[i].Name);
            definitions << name + QLatin1Char(' ') + QLatin1String(Columns[i].Type) + QStringLiteral(" NOT NULL");
            if (i > 0)
                assignments << name + QStringLiteral("=?");
        }
        Create = QStringLiteral("CREATE TABLE %1 (%2)").arg(table, definitions.join(QLatin1Char(',')));
        LoadAsStored = QStringLiteral("SELECT %1 FROM %2").arg(columnList(0), table);
        LoadSorted = LoadAsStored + QStringLiteral(" ORDER BY nTdoSortIndex, nTdoID");
        // Templates not completed, and single instances not done (see
        // LoadTemplatePassTasks); the flag bits and statuses are bound.
        LoadTemplatePass = LoadAsStored +
                           QStringLiteral(" WHERE ((nTdoFlags & ?) <> 0 AND nTdoStatusID NOT IN (?, ?))"
                                          " OR (nTdoClonedFromTemplateID <> 0 AND (nTdoFlags & ?) <> 0"
                                          " AND nTdoStatusID <> ?) ORDER BY nTdoSortIndex, nTdoID");
        InsertWithID =
            QStringLiteral("INSERT INTO %1(%2) VALUES(%3)").arg(table, columnList(0), placeholders(Columns.size()));
        // The row under a new identifier, parent and template link, every other value as stored.
        QStringList copied;
        for (std::size_t i = 0; i < Columns.size(); ++i) {
            const QString name = QLatin1String(Columns[i].Name);
            const bool replaced = i == 0 || name == QLatin1String("nTdoParentID") ||
                                  name == QLatin1String("nTdoClonedFromTemplateID");
            copied << (replaced ? QStringLiteral("?") : name);
        }
        CopyRenumbered = QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %1 WHERE nTdoID=?")
                             .arg(table, columnList(0), copied.join(QLatin1Char(',')));
        Update = QStringLiteral("UPDATE %1 SET %2 WHERE nTdoID=?").arg(table, assignments.join(QLatin1Char(',')));
        Delete = QStringLiteral("DELETE FROM %1 WHERE nTdoID = ?").arg(table);
        UpdateStatus = QStringLiteral("UPDATE %1 SET nTdoStatusID=?,nTdoPercent=?,dTdoCompleted=?,nTdoFlags=?,"
                                      "dTdoChanged=? WHERE nTdoID=?")
                           .arg(table);
    }

    QString Create, LoadAsStored, LoadSorted, LoadTemplatePass, InsertWithID, CopyRenumbered, Update, Delete,
        UpdateStatus;
};

const TTaskSql& taskSql(const QString& table)
{
    static const TTaskSql live{QLatin1String(TodoTable::Live)};
    static const TTaskSql archive{QLatin1String(TodoTable::Archive)};
    return taskTable(table) == QLatin1String(TodoTable::Live) ? live : archive;
}

void cutTexts(TTodo& task)
{
    task.Title = CutToLength(task.Title, TodoTextLength::Title);
    if (task.Notes.size() > TodoTextLength::Notes)
        task.Notes = CutToLength(task.Notes, TodoTextLength::Notes);
}

// Binds the 31 columns after nTdoID, in column order.
void bindColumns(TDbQuery& query, const TTodo& task)
{
    query.Bind(task.SortIndex)
        .Bind(task.ParentID)
        .Bind(task.CatID)
        .Bind(task.ResID)
        .Bind(task.Title, TodoTextLength::Title)
        .Bind(task.Notes, TodoTextLength::Notes)
        .Bind(task.PriorityID)
        .Bind(task.StatusID)
        .Bind(task.TypID)
        .Bind(std::int32_t{task.Percent})
        .Bind(task.Created)
        .Bind(task.Changed)
        .Bind(task.Due)
        .Bind(task.Completed)
        .Bind(task.RedFlag)
        .Bind(task.GreenFlag)
        .Bind(task.BlueFlag)
        .Bind(task.ReminderSoundPath, TodoTextLength::ReminderSoundPath)
        .Bind(task.ReminderType)
        .Bind(task.Reminder)
        .Bind(task.Flags)
        .Bind(task.Association, TodoTextLength::Association)
        .Bind(task.TemplateDueMode)
        .Bind(task.TemplateDueFactor)
        .Bind(task.TemplateDueFlags)
        .Bind(task.TemplateShowFactor)
        .Bind(task.TemplateFirstDate)
        .Bind(task.TemplateLastDate)
        .Bind(task.TemplateLastDueDateCreated)
        .Bind(task.TemplateReminderFactor)
        .Bind(task.ClonedFromTemplateID);
}

// Where a bad value was met, in the words the user knows: the field
// ("nTdoDue" is the field Due), the task by its identifier as stored and the table.
QString fieldPlace(const char* column, const TDbQuery& row, int idColumn, const QString& table)
{
    return QStringLiteral("the field %1 of the task %2 in the table %3")
        .arg(QLatin1String(column).mid(4), row.ColumnString(idColumn), table);
}

// Columns of a loaded row, read so that a bad value names its place.
TDateTime readDate(const TDbQuery& row, int column, const QString& table)
{
    return row.ColumnDateTime(column,
                              [&] { return fieldPlace(Columns[static_cast<std::size_t>(column)].Name, row, 0, table); });
}

// A number that does not fit is refused rather than cut: a cut identifier
// would name another task, and every later write would land on that one.
std::int32_t readInt(const TDbQuery& row, int column, const QString& table)
{
    return row.ColumnInt(column,
                         [&] { return fieldPlace(Columns[static_cast<std::size_t>(column)].Name, row, 0, table); });
}

// Reminder sounds are a handful of files chosen for many tasks: the tasks
// read with the same one share its text instead of holding a copy each.
class TSharedTexts {
public:
    QString Shared(const QString& text)
    {
        if (text.isEmpty())
            return text;
        const auto found = m_texts.constFind(text);
        if (found != m_texts.cend())
            return *found;
        m_texts.insert(text);
        return text;
    }

private:
    QSet<QString> m_texts;
};

void readRow(const TDbQuery& row, TTodo& task, const QString& table, TSharedTexts& sounds)
{
    task.ID = readInt(row, 0, table);
    task.SortIndex = readInt(row, 1, table);
    task.ParentID = readInt(row, 2, table);
    task.CatID = readInt(row, 3, table);
    task.ResID = readInt(row, 4, table);
    task.Title = row.ColumnString(5);
    task.Notes = row.ColumnCompactText(6);
    task.PriorityID = readInt(row, 7, table);
    // The stored percentage, completion time and flags follow, so setting the
    // status through SetStatus would change nothing that stays.
    task.StatusID = readInt(row, 8, table);
    task.TypID = readInt(row, 9, table);
    task.Percent = static_cast<std::uint8_t>(readInt(row, 10, table));
    task.Created = readDate(row, 11, table);
    task.Changed = readDate(row, 12, table);
    task.Due = readDate(row, 13, table);
    task.Completed = readDate(row, 14, table);
    task.RedFlag = row.ColumnBool(15);
    task.GreenFlag = row.ColumnBool(16);
    task.BlueFlag = row.ColumnBool(17);
    task.ReminderSoundPath = sounds.Shared(row.ColumnString(18));
    task.ReminderType = readInt(row, 19, table);
    task.Reminder = readDate(row, 20, table);
    task.Flags = readInt(row, 21, table);
    task.Association = row.ColumnString(22);
    task.TemplateDueMode = readInt(row, 23, table);
    task.TemplateDueFactor = readInt(row, 24, table);
    task.TemplateDueFlags = readInt(row, 25, table);
    task.TemplateShowFactor = readInt(row, 26, table);
    task.TemplateFirstDate = readDate(row, 27, table);
    task.TemplateLastDate = readDate(row, 28, table);
    task.TemplateLastDueDateCreated = readDate(row, 29, table);
    task.TemplateReminderFactor = readInt(row, 30, table);
    task.ClonedFromTemplateID = readInt(row, 31, table);
}

// A task read as stored, with the values the list is ordered by.
struct TStoredRow {
    std::int64_t SortIndex;
    std::int64_t ID;
    std::unique_ptr<TTodo> Task;
};

// The table's tasks in the order of its sort indexes, equal ones by ID.
// SQLite has no index for that order: sorting there would copy every whole
// row, notes included, through temporary files. So the rows are read as
// stored and sorted here by the same rule, which is SQLite's while both
// values are stored as integers (always, unless the table was edited by
// hand). Otherwise, or when a row cannot be read, SQLite sorts them, and so
// the same row is the first to fail.
std::vector<std::unique_ptr<TTodo>> readTasks(TNexusDbHandler& db, const QString& table)
{
    std::vector<std::unique_ptr<TTodo>> tasks;
    std::vector<TStoredRow> stored;
    TSharedTexts sounds;
    bool sortedHere = true;
    try {
        TDbQuery rows = db.Query(taskSql(table).LoadAsStored, TSqlLog::DebugSink);
        while (sortedHere && rows.Next()) {
            const std::optional<std::int64_t> sortIndex = rows.ColumnStoredInteger(1);
            const std::optional<std::int64_t> id = rows.ColumnStoredInteger(0);
            sortedHere = sortIndex && id;
            if (sortedHere) {
                auto task = std::make_unique<TTodo>();
                readRow(rows, *task, table, sounds);
                stored.push_back({*sortIndex, *id, std::move(task)});
            }
        }
    } catch (const EDatabaseError&) {
        sortedHere = false;
    }
    if (sortedHere) {
        std::sort(stored.begin(), stored.end(), [](const TStoredRow& a, const TStoredRow& b) {
            return a.SortIndex != b.SortIndex ? a.SortIndex < b.SortIndex : a.ID < b.ID;
        });
        tasks.reserve(stored.size());
        for (TStoredRow& row : stored)
            tasks.push_back(std::move(row.Task));
        return tasks;
    }
    TDbQuery rows = db.Query(taskSql(table).LoadSorted, TSqlLog::DebugSink);
    while (rows.Next()) {
        auto task = std::make_unique<TTodo>();
        readRow(rows, *task, table, sounds);
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void unlinkFromParent(TTodo& child, TTodo& parent)
{
    const std::int32_t at = parent.Children.IndexOf(&child);
    if (at >= 0)
        parent.Children.Delete(at);
}

// How many tasks hang below the given roots, each counted once.
std::size_t countReachable(const std::vector<TTodo*>& roots, std::unordered_set<const TTodo*>* reached)
{
    std::size_t count = 0;
    std::vector<TTodo*> pending(roots);
    while (!pending.empty()) {
        TTodo* task = pending.back();
        pending.pop_back();
        ++count;
        if (reached)
            reached->insert(task);
        for (TTodo* child : task->Children)
            pending.push_back(child);
    }
    return count;
}

// Links children to parents. A task whose parent is missing becomes
// top-level; so does, in list order, the first task of every parent cycle.
// Returns the tasks whose ParentID was cleared.
std::vector<TTodo*> linkTree(TTodoList& list)
{
    std::vector<TTodo*> released;
    std::vector<TTodo*> roots;
    for (const auto& owned : list.Tasks()) {
        TTodo& task = *owned;
        if (task.ParentID != 0) {
            TTodo* parent = list.FindByID(task.ParentID);
            if (parent != nullptr && parent != &task) {
                parent->Children.Append(&task);
                continue;
            }
            task.ParentID = 0;
            released.push_back(&task);
        }
        roots.push_back(&task);
    }
    // In a forest every task hangs below a root; the ones that do not sit on or below a cycle.
    if (countReachable(roots, nullptr) == list.Tasks().size())
        return released;

    std::unordered_set<const TTodo*> reached;
    countReachable(roots, &reached);
    std::unordered_map<const TTodo*, std::size_t> position;
    for (std::size_t i = 0; i < list.Tasks().size(); ++i)
        position.emplace(list.Tasks()[i].get(), i);

    for (const auto& owned : list.Tasks()) {
        if (reached.contains(owned.get()))
            continue;
        // Follow the parents until one repeats: that one is on the cycle.
        std::unordered_set<const TTodo*> seen;
        TTodo* onCycle = owned.get();
        while (seen.insert(onCycle).second)
            onCycle = list.FindByID(onCycle->ParentID);
        TTodo* first = onCycle;
        for (TTodo* member = list.FindByID(onCycle->ParentID); member != onCycle;
             member = list.FindByID(member->ParentID))
            if (position[member] < position[first])
                first = member;
        unlinkFromParent(*first, *list.FindByID(first->ParentID));
        first->ParentID = 0;
        released.push_back(first);
        countReachable({first}, &reached);
    }
    return released;
}

// Writes the task's row under the given identifier.
void insertRow(TNexusDbHandler& db, TTodo& task, const QString& tableName, std::int32_t id)
{
    const QString table = taskTable(tableName);
    cutTexts(task);
    TDbQuery insert = db.Query(taskSql(table).InsertWithID);
    insert.Bind(id);
    bindColumns(insert, task);
    insert.Exec();
}

// --- one identifier space for both task tables ------------------------------------
//
// A task keeps its identifier when it moves between the live and the archive
// table, so a parent or template link names the same task wherever it is.
// For that no identifier may name a row in each table: a new row of either
// table takes one above every identifier either table has given, or, once
// those are used up, one that nothing has or names.

// The database's user version from which on the two task tables share one
// identifier space. Databases written before have 0, and their archive has
// numbered its rows on its own.
constexpr int SharedIdentifiersVersion = 1;

const QString NoIdentifierLeft = QStringLiteral("The task tables have no identifier left for a new task.");

// The task tables the database has: the archive is made by the first start.
QStringList existingTaskTables(TNexusDbHandler& db)
{
    QStringList tables;
    for (const char* table : {TodoTable::Live, TodoTable::Archive})
        if (db.TableExists(QLatin1String(table)))
            tables << QLatin1String(table);
    return tables;
}

std::int64_t storedInteger(TDbQuery& query)
{
    return query.Next() ? query.ColumnStoredInteger(0).value_or(0) : 0;
}

// The highest identifier either task table has given: the larger of their
// sequences and of their largest identifiers, as a sequence row may be
// missing or behind (a table edited by hand, or restored from elsewhere).
std::int64_t highestTaskID(TNexusDbHandler& db)
{
    TDbQuery sequences = db.Query(
        QStringLiteral("SELECT COALESCE(MAX(seq),0) FROM sqlite_sequence WHERE name COLLATE NOCASE IN (?,?)"));
    sequences.Bind(QString::fromLatin1(TodoTable::Live)).Bind(QString::fromLatin1(TodoTable::Archive));
    std::int64_t highest = storedInteger(sequences);
    for (const QString& table : existingTaskTables(db)) {
        TDbQuery largest = db.Query(QStringLiteral("SELECT COALESCE(MAX(nTdoID),0) FROM %1").arg(table));
        highest = std::max(highest, storedInteger(largest));
    }
    return highest;
}

int userVersion(TNexusDbHandler& db)
{
    TDbQuery version = db.Query(QStringLiteral("PRAGMA user_version"));
    return version.Next() ? version.ColumnInt(0) : 0;
}

// The links of one stored task, as the carry-over needs them.
struct TStoredLinks {
    std::int32_t ID;
    std::int32_t ParentID;
    std::int32_t TemplateID;
    bool IsTemplate;
};

std::vector<TStoredLinks> readLinks(TNexusDbHandler& db, const QString& table)
{
    std::vector<TStoredLinks> rows;
    TDbQuery query = db.Query(
        QStringLiteral("SELECT nTdoID,nTdoParentID,nTdoClonedFromTemplateID,nTdoFlags FROM %1").arg(table));
    while (query.Next()) {
        const auto field = [&](int column, const char* name) {
            return query.ColumnInt(column, [&] { return fieldPlace(name, query, 0, table); });
        };
        rows.push_back({field(0, "nTdoID"), field(1, "nTdoParentID"), field(2, "nTdoClonedFromTemplateID"),
                        (field(3, "nTdoFlags") & TTodoFlag::IsTemplate) != 0});
    }
    return rows;
}

// Identifiers for count new rows of either task table: those above every
// identifier given, as far as they reach; then, near the limit, identifiers
// that no row has, no link names and no copy kept for undo has (kept), from
// the lowest up. There are about 2^31 of them, so neither new tasks nor the
// carry-over are ever refused while most of them are free.
std::vector<std::int32_t> freeTaskIDs(TNexusDbHandler& db, std::size_t count,
                                      const std::unordered_set<std::int32_t>& kept = {})
{
    const std::int64_t highest = highestTaskID(db);
    std::vector<std::int32_t> free;
    free.reserve(count);
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    for (std::int64_t id = highest + 1; id <= limit && free.size() < count; ++id)
        free.push_back(static_cast<std::int32_t>(id));
    if (free.size() == count)
        return free;
    std::unordered_set<std::int32_t> named = kept;
    for (const QString& table : existingTaskTables(db))
        for (const TStoredLinks& row : readLinks(db, table))
            named.insert({row.ID, row.ParentID, row.TemplateID});
    for (std::int64_t id = 1; id <= std::min(highest, limit) && free.size() < count; ++id)
        if (!named.contains(static_cast<std::int32_t>(id)))
            free.push_back(static_cast<std::int32_t>(id));
    if (free.size() < count)
        throw EDatabaseError(NoIdentifierLeft);
    return free;
}

// Carries a database written before over to one identifier space, once, in
// one transaction. The live rows keep their identifiers, which the user sees;
// each archived row whose identifier a live row also has gets a new one, and
// the archive's parent links follow it. A template link that named such a
// number names the template of its own table when that table has one of
// that number, else the other table's: so an instance keeps blocking the
// template it blocked before, and the archive keeps the links it was given
// among its own rows.
void shareIdentifierSpace(TNexusDbHandler& db)
{
    const QString live = QLatin1String(TodoTable::Live);
    const QString archive = QLatin1String(TodoTable::Archive);
    if (userVersion(db) >= SharedIdentifiersVersion || !db.TableExists(live) || !db.TableExists(archive))
        return;
    // Everything is read before anything is written, so a value out of range refuses the whole carry-over.
    const std::vector<TStoredLinks> liveRows = readLinks(db, live);
    const std::vector<TStoredLinks> archivedRows = readLinks(db, archive);

    std::unordered_set<std::int32_t> liveIDs;
    std::unordered_set<std::int32_t> liveTemplates;
    for (const TStoredLinks& row : liveRows) {
        liveIDs.insert(row.ID);
        if (row.IsTemplate)
            liveTemplates.insert(row.ID);
    }
    std::unordered_set<std::int32_t> archivedTemplates;
    std::vector<std::int32_t> colliding;
    for (const TStoredLinks& row : archivedRows) {
        if (row.IsTemplate)
            archivedTemplates.insert(row.ID);
        if (liveIDs.contains(row.ID))
            colliding.push_back(row.ID);
    }
    std::sort(colliding.begin(), colliding.end());
    std::unordered_map<std::int32_t, std::int32_t> renumbered;
    if (!colliding.empty()) {
        const std::vector<std::int32_t> free = freeTaskIDs(db, colliding.size());
        for (std::size_t i = 0; i < colliding.size(); ++i)
            renumbered.emplace(colliding[i], free[i]);
    }
    const auto archivedID = [&renumbered](std::int32_t id) {
        const auto found = id != 0 ? renumbered.find(id) : renumbered.end();
        return found != renumbered.end() ? found->second : id;
    };

    TDbTransaction transaction(db);
    const TTaskSql& archiveSql = taskSql(archive);
    for (const TStoredLinks& row : archivedRows) {
        const std::int32_t id = archivedID(row.ID);
        const std::int32_t parent = archivedID(row.ParentID);
        const std::int32_t templ = archivedTemplates.contains(row.TemplateID) ? archivedID(row.TemplateID)
                                                                               : row.TemplateID;
        if (id != row.ID) {
            db.Exec(archiveSql.CopyRenumbered, id, parent, templ, row.ID);
            db.Exec(archiveSql.Delete, row.ID);
        } else if (parent != row.ParentID || templ != row.TemplateID) {
            db.Exec(QStringLiteral("UPDATE %1 SET nTdoParentID=?,nTdoClonedFromTemplateID=? WHERE nTdoID=?").arg(archive),
                    parent, templ, row.ID);
        }
    }
    for (const TStoredLinks& row : liveRows) {
        if (liveTemplates.contains(row.TemplateID) || !archivedTemplates.contains(row.TemplateID))
            continue;
        if (const std::int32_t templ = archivedID(row.TemplateID); templ != row.TemplateID)
            db.Exec(QStringLiteral("UPDATE %1 SET nTdoClonedFromTemplateID=? WHERE nTdoID=?").arg(live), templ, row.ID);
    }
    db.Exec(QStringLiteral("PRAGMA user_version=%1").arg(SharedIdentifiersVersion));
    transaction.Commit();
}

} // namespace

TTodoHandler::TTodoHandler(TNexusDbHandler& db) : FDb(db), FList(std::make_unique<TTodoList>()) {}

TTodoHandler::~TTodoHandler() = default;

void TTodoHandler::DbRestoreTask(TTodo&)
{
    throw std::logic_error("DbRestoreTask called by TTodoHandler");
}

QString TTodoHandler::GetTableName() const
{
    return QLatin1String(TodoTable::Live);
}

void TTodoHandler::RestoreTask(TTodo&)
{
    throw std::logic_error("RestoreTask called by TTodoHandler");
}

QString TArchiveHandler::GetTableName() const
{
    return QLatin1String(TodoTable::Archive);
}

void TTodoHandler::CreateTable()
{
    FDb.Exec(taskSql(GetTableName()).Create);
}

void TTodoHandler::LoadAll()
{
    shareIdentifierSpace(FDb);
    const QString table = GetTableName();
    if (!FDb.TableExists(table)) {
        CreateTable();
        return;
    }
    // Every new task asks the clock for its defaults: one reading serves the whole load.
    const Clock::Pinned now(Clock::Now());
    // Loaded aside and taken over only when whole, so a failed load leaves the list as it was.
    auto loaded = std::make_unique<TTodoList>();
    std::vector<std::unique_ptr<TTodo>> tasks = readTasks(FDb, table);
    loaded->Reserve(static_cast<int>(tasks.size()));
    for (std::unique_ptr<TTodo>& task : tasks)
        loaded->Add(std::move(task));
    // The pages of the table were read once and are not wanted again soon.
    FDb.ReleaseCacheMemory();
    const std::vector<TTodo*> released = linkTree(*loaded);
    if (!released.empty()) {
        TDbTransaction repair(FDb);
        for (TTodo* task : released)
            DbUpdate(*task);
        repair.Commit();
    }
    FList = std::move(loaded);
}

void TTodoHandler::LoadTemplatePassTasks()
{
    const QString table = GetTableName();
    auto loaded = std::make_unique<TTodoList>();
    TSharedTexts sounds;
    TDbQuery rows = FDb.Query(taskSql(table).LoadTemplatePass, TSqlLog::DebugSink);
    rows.Bind(TTodoFlag::IsTemplate)
        .Bind(TodoStatus::Cancelled)
        .Bind(TodoStatus::OK)
        .Bind(TTodoFlag::SingleInstance)
        .Bind(TodoStatus::OK);
    while (rows.Next()) {
        auto task = std::make_unique<TTodo>();
        readRow(rows, *task, table, sounds);
        loaded->Add(std::move(task));
    }
    FList = std::move(loaded);
}

std::vector<std::int32_t> TTodoHandler::NewTaskIDs(std::size_t count) const
{
    // A copy brought back names its parent and its template again: a new
    // task under one of those identifiers would become that parent or template.
    std::unordered_set<std::int32_t> kept;
    for (int slot = 0; slot < FUndoCount; ++slot) {
        const TTodo& copy = *FUndo[static_cast<std::size_t>(slot)];
        kept.insert({copy.ID, copy.ParentID, copy.ClonedFromTemplateID});
    }
    return freeTaskIDs(FDb, count, kept);
}

std::int32_t TTodoHandler::NextTaskID() const
{
    return NewTaskIDs(1).front();
}

bool TTodoHandler::TaskIDInUse(std::int32_t id) const
{
    for (const QString& table : existingTaskTables(FDb)) {
        TDbQuery row = FDb.Query(QStringLiteral("SELECT 1 FROM %1 WHERE nTdoID=?").arg(table));
        if (row.Bind(id).Next())
            return true;
    }
    return false;
}

void TTodoHandler::DbInsert(TTodo& task, const QString& tableName, bool getNewID)
{
    const std::int32_t id = NextTaskID();
    insertRow(FDb, task, tableName, id);
    if (getNewID) {
        task.ID = id;
        FList->Reindex(task);
    }
}

void TTodoHandler::DbInsertWithID(TTodo& task, const QString& tableName)
{
    if (task.ID <= 0)
        throw std::invalid_argument("DbInsertWithID: the task has no identifier of its own");
    insertRow(FDb, task, tableName, task.ID);
    // The ID was usually just copied into the task (Assign), behind the index's back.
    FList->Reindex(task);
}

void TTodoHandler::DbUpdate(TTodo& task)
{
    task.Changed = Clock::Now();
    cutTexts(task);
    TDbQuery update = FDb.Query(taskSql(GetTableName()).Update, TSqlLog::DebugSink);
    bindColumns(update, task);
    update.Bind(task.ID).Exec();
}

void TTodoHandler::DbDelete(const TTodo& task, const QString& tableName)
{
    FDb.Exec(taskSql(tableName).Delete, task.ID);
}

void TTodoHandler::DbUpdateStatus(TTodo& task)
{
    task.Changed = Clock::Now();
    FDb.Exec(TSqlLog::DebugSink, taskSql(GetTableName()).UpdateStatus, task.StatusID, std::int32_t{task.Percent},
             task.Completed, task.Flags, task.Changed, task.ID);
}

void TTodoHandler::ResetLookup(const QString& kind, std::int32_t oldID)
{
    DbResetLookup(kind, oldID);
    ResetLookupInMemory(kind, oldID);
}

void TTodoHandler::DbResetLookup(const QString& kind, std::int32_t oldID)
{
    DbResetLookupInTable(FDb, GetTableName(), kind, oldID);
}

void TTodoHandler::DbResetLookupInTable(TNexusDbHandler& db, const QString& tableName, const QString& kind,
                                        std::int32_t oldID)
{
    const QString table = taskTable(tableName);
    const TLookupColumn& lookup = lookupColumn(kind);
    const TDateTime now = Clock::Now();
    if (lookup.Kind == TodoLookupKind::Status) {
        // What SetStatus(1) does in memory: an open status has no percentage and no completion time.
        db.Exec(TSqlLog::DebugSink,
                QStringLiteral("UPDATE %1 SET nTdoStatusID=1,nTdoPercent=0,dTdoCompleted=?,dTdoChanged=? "
                               "WHERE nTdoStatusID=?")
                    .arg(table),
                TDateTime(), now, oldID);
        return;
    }
    db.Exec(TSqlLog::DebugSink,
            QStringLiteral("UPDATE %1 SET %2=1,dTdoChanged=? WHERE %2=?").arg(table, QLatin1String(lookup.Column)),
            now, oldID);
}

void TTodoHandler::ResetLookupInMemory(const QString& kind, std::int32_t oldID)
{
    const int lookupKind = lookupColumn(kind).Kind;
    const TDateTime now = Clock::Now();
    const auto reset = [&](TTodo& task) {
        if (LookupFieldOfKind(task, lookupKind) != oldID)
            return;
        switch (lookupKind) {
        case TodoLookupKind::Category: task.CatID = 1; break;
        case TodoLookupKind::Resource: task.ResID = 1; break;
        case TodoLookupKind::Type: task.TypID = 1; break;
        case TodoLookupKind::Priority: task.PriorityID = 1; break;
        case TodoLookupKind::Status: task.SetStatus(TodoStatus::Unknown); break;
        }
        task.Changed = now;
    };
    for (const auto& task : FList->Tasks())
        reset(*task);
    // A deleted task brought back by undo is one of the listed tasks again:
    // its copy follows the removal as they do.
    for (int slot = 0; slot < FUndoCount; ++slot)
        reset(*FUndo[static_cast<std::size_t>(slot)]);
}

TTodo* TTodoHandler::GetTodo(int index) const
{
    return FList->Items(index);
}
