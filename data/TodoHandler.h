#pragma once

#include "data/Todo.h"
#include "data/TodoList.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TNexusDbHandler;
struct TTdAppOptions;

// The two task tables; no other table name is ever written into task SQL.
namespace TodoTable {
inline constexpr char Live[] = "Todos";
inline constexpr char Archive[] = "ArchivedTodos";
} // namespace TodoTable

// Declared lengths of the task tables' text columns. Titles and notes are
// cut to them before they are written; a longer sound path or link is refused.
namespace TodoTextLength {
inline constexpr int Title = 250;
inline constexpr int Notes = 5000;
inline constexpr int ReminderSoundPath = 250;
inline constexpr int Association = 250;
} // namespace TodoTextLength

// The filter a tab count applies: true when the task shows.
using TTodoFilterTest = std::function<bool(const TTodo&)>;
// The filter of the options record (TodoMatchesFilter), as a tab count takes it.
TTodoFilterTest OptionsFilterTest(const TTdAppOptions& options);

// Directions of status propagation through the tree.
namespace PropagateDirection {
inline constexpr int Down = 1;
inline constexpr int Up = 2;
inline constexpr int Both = 3;
} // namespace PropagateDirection

// The handler of one task table: owns the table's tasks in memory (through
// TTodoList), loads them at start and writes every change as it happens.
// Every statement on the handler's own table takes its name from GetTableName.
class TTodoHandler {
public:
    static constexpr int UndoRingSize = 10;

    explicit TTodoHandler(TNexusDbHandler& db);
    virtual ~TTodoHandler();
    TTodoHandler(const TTodoHandler&) = delete;
    TTodoHandler& operator=(const TTodoHandler&) = delete;

    // Moves one task's row back to "Todos"; only the archive handler can.
    virtual void DbRestoreTask(TTodo& task);
    virtual QString GetTableName() const;
    // Restores an archived task with its subtree; only the archive handler can.
    virtual void RestoreTask(TTodo& task);

    TNexusDbHandler& Db() const { return FDb; }
    TTodoList& List() { return *FList; }
    const TTodoList& List() const { return *FList; }

    // --- the table ---------------------------------------------------------
    void CreateTable();
    // Loads the table into the list (creating the table when it is missing)
    // and links children to parents. A database whose archive numbered its
    // rows on its own is first carried over to one identifier space for both
    // tables. A number that does not fit its field refuses the load, naming
    // the task, before anything is written. A task whose parent is missing, or whose
    // chain of parents leads back to itself, becomes top-level and is written.
    void LoadAll();
    // Loads only the tasks that making template instances reads: the
    // templates not completed and the single instances not done, which hold
    // their templates back. Parents are not linked: the list serves one pass.
    void LoadTemplatePassTasks();
    // Inserts the task into the named task table under a new identifier
    // (NextTaskID; a task keeps its identifier when it moves between the
    // tables); with getNewID the task's ID becomes it. Changed is written as
    // it stands. When no identifier is left, nothing is written.
    void DbInsert(TTodo& task, const QString& tableName, bool getNewID);
    // The identifiers count new rows of either task table take: above every
    // identifier either table has given; once that range is used up, the
    // lowest that no row has and that no row's link, no copy kept for undo
    // and no link of such a copy names. Raises when not enough are left.
    std::vector<std::int32_t> NewTaskIDs(std::size_t count) const;
    // The identifier a new row takes: the first of NewTaskIDs.
    std::int32_t NextTaskID() const;
    // Whether a row of either task table has the identifier.
    bool TaskIDInUse(std::int32_t id) const;
    // Fills the handler's table, which must not exist yet, from an old task
    // file: the records in ascending old identifier (compared unsigned) get
    // the identifiers of NewTaskIDs in order and sort indexes 1, 2, 3 ..., and parent
    // and template links follow them to the new identifiers. The table and its rows are written
    // whole or not at all; the handler's list is left alone.
    void ImportOldFile(const QString& fileName);
    // Inserts the task with its own ID as the row's identifier (a deleted
    // task brought back keeps the identifier its children and links name).
    // A task of the list is filed under that ID afterwards.
    void DbInsertWithID(TTodo& task, const QString& tableName);
    // Changed := now, then every column of the task's row.
    void DbUpdate(TTodo& task);
    void DbDelete(const TTodo& task, const QString& tableName);
    // Changed := now, then status, percentage, completion time, flags and change time.
    void DbUpdateStatus(TTodo& task);
    // Gives every task using the deleted lookup item the "-- unknown --" item 1,
    // in the table first and then in memory. Kind: "Cat", "Res", "Typ", "Pri"
    // or "Sta", in any case; any other kind is refused.
    void ResetLookup(const QString& kind, std::int32_t oldID);
    // The same reset on the handler's table only.
    void DbResetLookup(const QString& kind, std::int32_t oldID);
    // The reset of one task table as one statement, for a caller that resets
    // both tables inside its own transaction.
    static void DbResetLookupInTable(TNexusDbHandler& db, const QString& tableName, const QString& kind,
                                     std::int32_t oldID);
    // The in-memory half of ResetLookup, for that caller to run after its commit.
    void ResetLookupInMemory(const QString& kind, std::int32_t oldID);
    TTodo* GetTodo(int index) const;

    // --- list, view and groups -------------------------------------------------
    TTodo* NewTodo();
    TTodo* AddTodo(std::unique_ptr<TTodo> task);
    TTodo* GetViewTodo(int index) const;
    int GetViewCount() const;
    int BuildView(TGroupMode mode, std::int32_t groupID, bool extraAllTab, bool viewTemplates);
    int Count(bool includeTemplates) const;
    // Tasks whose lookup field of kind (0 to 4) is id and that pass the filter.
    int CountInGroup(const TTodoFilterTest& passes, int kind, std::int32_t id, bool includeTemplates) const;
    // Open tasks (not completed) in a due-date group; no filter.
    int CountInDueDay(int index, bool includeTemplates) const;
    int CountInDueWeekday(int index, bool includeTemplates) const;
    int CountInDueWeek(int index, bool includeTemplates) const;
    int CountInDueMonth(int index, bool includeTemplates) const;
    int CountInDueYear(int index, bool includeTemplates) const;
    // The tasks shown under a row of the current view in a grouping, and one of
    // them by position (see TTodoList::VisitShownChildren).
    int ChildCount(const TTodo& task, TGroupMode mode, std::int32_t groupID, bool extraAllTab) const;
    TTodo* GetChild(const TTodo& task, TGroupMode mode, std::int32_t groupID, int index, bool extraAllTab) const;
    // Every one of them appended to children, in order, in one walk.
    void AppendChildren(const TTodo& task, TGroupMode mode, std::int32_t groupID, bool extraAllTab,
                        std::vector<TTodo*>& children) const;

    // Tab captions of the due-date groupings, counted from today: "All"
    // (-1) first when addAll, the groups, then "Later" and "Overdue".
    static void FillDueDayGroups(TNamedValueList& strings, bool addAll);
    static void FillDueWeekdayGroups(TNamedValueList& strings, const TTodoFormatSettings& settings, bool addAll);
    static void FillDueWeekGroups(TNamedValueList& strings, bool addAll);
    static void FillDueMonthGroups(TNamedValueList& strings, bool addAll);
    static void FillDueYearGroups(TNamedValueList& strings, bool addAll);

    // Appends " (n)" to every tab caption.
    void AppendGroupCounts(const TTodoFilterTest& passes, int kind, TNamedValueList& strings,
                           bool includeTemplates) const;
    void AppendDueDayCounts(TNamedValueList& strings, bool includeTemplates) const;
    void AppendDueWeekdayCounts(TNamedValueList& strings, bool includeTemplates) const;
    void AppendDueWeekCounts(TNamedValueList& strings, bool includeTemplates) const;
    void AppendDueMonthCounts(TNamedValueList& strings, bool includeTemplates) const;
    void AppendDueYearCounts(TNamedValueList& strings, bool includeTemplates) const;

    // Drops the tabs with no task, keeping the image list (-1: no image) in
    // step; keepFirst spares position 0.
    void RemoveEmptyGroups(const TTodoFilterTest& passes, int kind, TNamedValueList& strings, QVector<int>& images,
                           bool includeTemplates, bool keepFirst) const;
    void RemoveEmptyDueDayGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const;
    void RemoveEmptyDueWeekdayGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const;
    void RemoveEmptyDueWeekGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const;
    void RemoveEmptyDueMonthGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const;
    void RemoveEmptyDueYearGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const;

    bool AnyCancelled() const;
    bool AnyOK() const;

    // Default bounds of the filter and options dialogs' date ranges.
    TDateTime GetFirstCreatedDate() const;
    TDateTime GetFirstDueDate() const;
    TDateTime GetFirstCompletedDate() const;
    TDateTime GetFirstReminderDate() const;
    TDateTime GetLastCreatedDate() const;
    TDateTime GetLastDueDate() const;
    TDateTime GetLastCompletedDate() const;
    TDateTime GetLastReminderDate() const;

    // --- tree operations ------------------------------------------------------------
    // Carries the task's status through the tree (see ChangeStatus), in one transaction.
    void PropagateStatus(TTodo& task, int direction);
    // Gives the task a new status and carries it through the tree in both
    // directions, all in one transaction: the branch changes whole or not at
    // all, in the table and in memory.
    void ChangeStatus(TTodo& task, std::int32_t status);
    // Writes a task edited in memory and, when its status changed, carries
    // the new status through the tree, in one transaction. On failure the
    // other tasks are as they were; the caller puts the edited task back.
    void UpdateAndPropagate(TTodo& task, bool statusChanged);
    void SetParent(TTodo& task, TTodo& newParent);
    void ReleaseFromParent(TTodo& task);
    TTodo* FindSibling(const TTodo& task) const;
    bool AllChildrenCompleted(const TTodo& task) const;
    // Over the other children of the task's parent; true for a top-level task.
    bool AllSiblingsCompleted(const TTodo& task) const;
    bool AllSiblingsCancelled(const TTodo& task) const;
    int NestingLevel(const TTodo& task) const;
    void DeleteTask(TTodo& task);
    void PushUndo(const TTodo& task);
    TTodo* PopUndo();
    QString LastDeletedTitle() const;
    int UndoCount() const { return FUndoCount; }
    int ArchiveTask(TTodo& task);
    int ArchiveAllCompleted();
    void MoveToArchive(TTodo& task);

    // --- recurring templates ------------------------------------------------------------
    // Makes the instances whose show date has come; gives how many. Only the
    // live task list makes them: the archive list makes none.
    int CreateDueTemplateInstances();

protected:
    TNexusDbHandler& FDb;
    std::unique_ptr<TTodoList> FList;
    // Copies of deleted tasks, oldest first; FUndoCount of them are in use.
    std::array<std::unique_ptr<TTodo>, UndoRingSize> FUndo;
    int FUndoCount = 0;
};

// The handler of the archive table, which can also move tasks back.
class TArchiveHandler : public TTodoHandler {
public:
    using TTodoHandler::TTodoHandler;

    void DbRestoreTask(TTodo& task) override;
    QString GetTableName() const override;
    void RestoreTask(TTodo& task) override;
};
