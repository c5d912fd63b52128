#pragma once

#include "data/AuxList.h"
#include "data/LookupKind.h"
#include "data/Todo.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

class TNexusDbHandler;

// A lookup item's name with the item itself, as the lookup editor lists them.
struct TAuxEntry {
    QString Name;
    TAux* Item = nullptr;
};
using TAuxEntryList = QVector<TAuxEntry>;

// One lookup table and its items, held in memory for the whole run. Every
// change is written to the table when it is made, and the items in memory
// follow the table only once the write has succeeded.
//
// A plain TAuxHandler creates its table with "-- unknown --" alone; the
// handlers of types, priorities and statuses add their built-in rows.
class TAuxHandler {
public:
    // Sets the tasks of the live and archived task tables whose field of the
    // kind (the table's Prefix, such as "Cat") holds oldId to 1.
    using TResetTasks = std::function<void(const QString& kind, std::int32_t oldId)>;

    // Opens nothing: Load reads or creates the table.
    TAuxHandler(TNexusDbHandler& db, TLookupKind kind);
    virtual ~TAuxHandler();
    TAuxHandler(const TAuxHandler&) = delete;
    TAuxHandler& operator=(const TAuxHandler&) = delete;

    // Reads the items in ascending sort index, or creates the table with its
    // built-in rows when it does not exist. The list is replaced only when
    // the whole load (or creation) succeeded.
    void Load();
    // Creates the table; with addUnknown also the built-in rows, which enter
    // the list. Callers that need the rows whole run it in a transaction, as
    // Load does.
    virtual void CreateTable(bool addUnknown);

    // Fills the handler's table, which must not exist yet, from an old lookup
    // file: the items get identifiers 1, 2, 3 ... in file order. A file
    // without items still gets the "-- unknown --" row 1. The table and its
    // rows are written whole or not at all.
    void ConvertFromFile(const QString& fileName);

    const TAuxList& List() const { return m_list; }
    int Count() const { return m_list.Count(); }
    TAux* FindByID(std::int32_t id) { return m_list.FindByID(id); }
    const TAux* FindByID(std::int32_t id) const { return m_list.FindByID(id); }
    TAux& Items(int position) { return m_list.Items(position); }
    const TAux& Items(int position) const { return m_list.Items(position); }

    // Empty for an identifier that no item has, so a task whose item is gone
    // still paints.
    QString GetNameByID(std::int32_t id) const;
    QString GetNameByIndex(int position) const;
    std::int32_t GetIDByIndex(int position) const;
    // 0, the place of "-- unknown --", for an identifier that no item has.
    int IndexOfID(std::int32_t id) const;
    // 0 for an identifier that no item has.
    std::int32_t GetSortIndexByID(std::int32_t id) const;

    // Appends an empty item to the list; writes nothing.
    TAux& NewItem();
    // Writes the item as a new row and gives it the row's identifier. A name
    // longer than the column is cut to fit, in the item too.
    void Insert(TAux& item);
    // Writes a new item at the end of the table (sort index one above the
    // highest) and only then appends it to the list.
    TAux& Add(const QString& name, std::uint16_t imageIndex);
    // Writes the item's sort index, name (cut to fit) and image.
    void Update(TAux& item);
    void UpdateSortIndex(const TAux& item);
    void DeleteRow(const TAux& item);
    // The highest sort index in the table, 0 when it has no rows.
    std::int32_t GetMaxSortIndex();

    // Swaps the items at two list positions and their sort indexes. Both rows
    // are written in one transaction; the list changes after the commit.
    void Exchange(int i, int j);
    // Deletes an unprotected item (identifier above ProtectedMaxID): in one
    // transaction resetTasksInDb moves the tasks that use it to 1 and the row
    // is deleted; the item leaves the list after the commit. A failure
    // anywhere undoes both and leaves the list as it was. Returns false, and
    // does nothing, for a protected or unknown identifier. The caller resets
    // the tasks in memory afterwards.
    bool Delete(std::int32_t id, const TResetTasks& resetTasksInDb);

    // Whether an item has that name, compared without regard to case.
    bool NameExists(const QString& name) const;
    // The same, skipping the item with identifier id (an edited item keeps its name).
    bool NameExistsExcept(const QString& name, std::int32_t id) const;

    // These add to what the target holds, in list order.
    void FillStrings(TAuxEntryList& strings);
    // With addAll first "All" with the value -1; then every name with its identifier.
    void FillStringsWithIDs(TNamedValueList& strings, bool addAll) const;
    // Clears the list; with addNil first one entry 0; then every item's image index.
    void FillImageIndexList(QVector<int>& images, bool addNil) const;

    const TLookupKind Kind;
    const QString ItemName;
    const QString TableName;
    const QString Prefix;
    const bool HasImages;
    const std::int32_t ProtectedMaxID;

protected:
    struct TBuiltInRow {
        std::int32_t SortIndex;
        const char* Name;
        std::uint16_t ImageIndex;
    };
    // Inserts the rows in order and appends them to the list.
    void AddBuiltInRows(std::span<const TBuiltInRow> rows);

private:
    // The handler's statements, built once from the fixed names of its kind.
    struct TStatements {
        QString CreateTable;
        QString Load;
        QString Insert;
        QString Update;
        QString UpdateSortIndex;
        QString DeleteRow;
        QString MaxSortIndex;
    };
    TAuxHandler(TNexusDbHandler& db, const TLookupTableDef& table);
    static TStatements BuildStatements(const TLookupTableDef& table);
    void WriteSortIndex(std::int32_t id, std::int32_t sortIndex);

    TNexusDbHandler& m_db;
    const TStatements m_sql;
    TAuxList m_list;
};

class TTypeHandler : public TAuxHandler {
public:
    explicit TTypeHandler(TNexusDbHandler& db);
    void CreateTable(bool addUnknown) override;
};

class TPriorityHandler : public TAuxHandler {
public:
    explicit TPriorityHandler(TNexusDbHandler& db);
    void CreateTable(bool addUnknown) override;
};

class TStatusHandler : public TAuxHandler {
public:
    explicit TStatusHandler(TNexusDbHandler& db);
    void CreateTable(bool addUnknown) override;
};

// The handler class that belongs to the kind: the built-in rows of types,
// priorities and statuses come with it.
std::unique_ptr<TAuxHandler> CreateLookupHandler(TNexusDbHandler& db, TLookupKind kind);

// A lookup name as the table stores it: at most LookupNameLength characters.
QString FitLookupName(const QString& name);
