// The operations on the task tree: status propagation, parents, delete and
// undo, archive and restore.
//
// Every operation that writes runs in one transaction. Memory follows the
// table: an operation either changes the tasks it touched and commits, or it
// puts their values and children back and rolls the table back, so a failed
// statement never leaves the tree in memory different from the table.

#include "data/TodoHandler.h"

#include "data/DbTransaction.h"
#include "data/NexusDbHandler.h"
#include "library/core/Clock.h"
#include "library/core/FileHelpers.h"

#include <iterator>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

const QString LiveTable = QString::fromLatin1(TodoTable::Live);
const QString ArchiveTable = QString::fromLatin1(TodoTable::Archive);

// One tree change that happens whole or not at all: its statements run in
// one transaction, and the tasks it touched get their values and children
// back when it ends without Commit.
class TTreeChange {
public:
    explicit TTreeChange(TNexusDbHandler& db) : m_transaction(db) {}
    ~TTreeChange()
    {
        if (!m_committed)
            restore();
    }
    TTreeChange(const TTreeChange&) = delete;
    TTreeChange& operator=(const TTreeChange&) = delete;

    // Remembers the task as it is, before the change touches it.
    void Keep(TTodo& task)
    {
        if (!m_kept.insert(&task).second)
            return;
        auto values = std::make_unique<TTodo>();
        values->Assign(task);
        m_saved.push_back({&task, std::move(values), task.Children});
    }

    void Commit()
    {
        m_transaction.Commit();
        m_committed = true;
    }

private:
    struct TSaved {
        TTodo* Task;
        std::unique_ptr<TTodo> Values;
        TDynPointerArray<TTodo> Children;
    };

    void restore() noexcept
    {
        for (TSaved& saved : m_saved) {
            saved.Task->Assign(*saved.Values);
            saved.Task->Children = std::move(saved.Children);
        }
    }

    TDbTransaction m_transaction;
    std::unordered_set<const TTodo*> m_kept;
    std::vector<TSaved> m_saved;
    bool m_committed = false;
};

TTodo* parentOf(const TTodoHandler& handler, const TTodo& task)
{
    return task.ParentID != 0 ? handler.List().FindByID(task.ParentID) : nullptr;
}

void detachChild(TTodo& parent, const TTodo& child)
{
    const std::int32_t index = parent.Children.IndexOf(&child);
    if (index >= 0)
        parent.Children.Delete(index);
}

// Visits the task and its whole subtree in tree order (a task before its
// children, the children in order). An explicit stack, not recursion: a chain
// of nested tasks may be far deeper than the call stack. Stops, giving false,
// at the first task for which visit gives false.
template <typename Task, typename Visit>
bool visitSubtree(Task& top, Visit&& visit)
{
    std::vector<Task*> pending{&top};
    while (!pending.empty()) {
        Task* const task = pending.back();
        pending.pop_back();
        if (!visit(*task))
            return false;
        // Pushed last to first, so they come off the stack in order.
        pending.insert(pending.end(), std::make_reverse_iterator(task->Children.end()),
                       std::make_reverse_iterator(task->Children.begin()));
    }
    return true;
}

// Whether every other child of the task's parent passes; true for a task
// without a parent. The parent's children are exactly the tasks that name it,
// so they are asked rather than the whole list: going up a long chain then
// costs a step per level, not a pass over the list.
template <typename Passes>
bool allSiblings(const TTodoHandler& handler, const TTodo& task, Passes&& passes)
{
    const TTodo* const parent = parentOf(handler, task);
    if (!parent)
        return true;
    for (const TTodo* sibling : parent->Children)
        if (sibling != &task && !passes(*sibling))
            return false;
    return true;
}

// Whether a parent follows its child's new status: it is cancelled only when
// all its children are, but finished when all its children are finished,
// cancelled ones included.
bool siblingsAgree(const TTodoHandler& handler, const TTodo& task, std::int32_t status)
{
    return status == TodoStatus::Cancelled ? handler.AllSiblingsCancelled(task) : handler.AllSiblingsCompleted(task);
}

// The tasks a new status of task carries to, in the order they are written:
// finishing or cancelling going down reaches the whole subtree below the
// task; going up, the ancestors as long as their other children agree; and
// reopening reaches every ancestor, whatever the direction. Each of them
// takes that same status. Worked out before anything changes, from the
// statuses as they are: a parent's decision reads only its children other
// than the one on the path, which the change does not touch.
std::vector<TTodo*> propagationOf(const TTodoHandler& handler, TTodo& task, std::int32_t status, int direction)
{
    std::vector<TTodo*> reached;
    const bool reopens = status == TodoStatus::Open;
    if (!reopens && status != TodoStatus::Cancelled && status != TodoStatus::OK)
        return reached;
    if (!reopens && (direction & PropagateDirection::Down))
        visitSubtree(task, [&](TTodo& below) {
            if (&below != &task)
                reached.push_back(&below);
            return true;
        });
    if (!reopens && !(direction & PropagateDirection::Up))
        return reached;
    // Bounded by the number of tasks, so a damaged chain cannot loop.
    const TTodo* child = &task;
    for (TTodo* parent = parentOf(handler, task); parent && reached.size() < handler.List().Tasks().size();
         parent = parentOf(handler, *parent)) {
        if (!reopens && !siblingsAgree(handler, *child, status))
            break;
        reached.push_back(parent);
        child = parent;
    }
    return reached;
}

// Carries a status change through the tree inside a tree change: each task
// reached is kept, changed and written in turn, so a later step of the same
// change sees the statuses an earlier one gave.
void propagate(TTodoHandler& handler, TTreeChange& change, TTodo& task, int direction)
{
    const std::int32_t status = task.StatusID;
    for (TTodo* reached : propagationOf(handler, task, status, direction)) {
        change.Keep(*reached);
        reached->SetStatus(status);
        handler.DbUpdateStatus(*reached);
    }
}

// Writes the status rows of the tasks as they will be, leaving the tasks in
// memory alone until the caller's transaction has committed. The caller
// pins the clock, so the rows' times are the ones memory then takes.
void writeStatusRows(TTodoHandler& handler, const std::vector<TTodo*>& tasks, std::int32_t status)
{
    TTodo row;
    for (const TTodo* task : tasks) {
        row.Assign(*task);
        row.SetStatus(status);
        handler.DbUpdateStatus(row);
    }
}

// After the commit: the tasks in memory follow their rows.
void applyStatus(const std::vector<TTodo*>& tasks, std::int32_t status)
{
    for (TTodo* task : tasks) {
        task->SetStatus(status);
        task->Changed = Clock::Now();
    }
}

// Gives the tasks a status in one transaction; the tasks in memory change
// only after the commit, so a failure leaves them, and the table, as they were.
void setStatusWhole(TTodoHandler& handler, const std::vector<TTodo*>& tasks, std::int32_t status)
{
    const Clock::Pinned now(Clock::Now());
    TDbTransaction transaction(handler.Db());
    writeStatusRows(handler, tasks, status);
    transaction.Commit();
    applyStatus(tasks, status);
}

void releaseFromParent(TTodoHandler& handler, TTreeChange& change, TTodo& task)
{
    if (task.ParentID == 0)
        return;
    TTodo* const parent = parentOf(handler, task);
    TTodo* const sibling = handler.FindSibling(task);
    if (parent) {
        change.Keep(*parent);
        detachChild(*parent, task);
    }
    change.Keep(task);
    task.ParentID = 0;
    handler.DbUpdate(task);
    // The old parent's status follows the children it has left.
    if (sibling)
        propagate(handler, change, *sibling, PropagateDirection::Up);
}

// True when the task's ParentID chain, from itself upwards, reaches ancestorID.
// Stops at a missing parent, and after as many steps as there are tasks, so a
// damaged chain cannot loop.
bool chainReaches(const TTodoList& list, const TTodo& task, std::int32_t ancestorID)
{
    const TTodo* current = &task;
    for (int steps = 0; current && steps <= list.Count(); ++steps) {
        if (current->ID == ancestorID)
            return true;
        if (current->ParentID == 0)
            return false;
        current = list.FindByID(current->ParentID);
    }
    return false;
}

// Writes one task's row into the other task table under parentThere and
// deletes it from its own. The row keeps its identifier, which no row of
// the other table has, so every link to it still names it there.
void moveRow(TTodoHandler& handler, const TTodo& task, const QString& fromTable, const QString& toTable,
             std::int32_t parentThere)
{
    TTodo row;
    row.Assign(task);
    row.SortIndex = task.SortIndex;
    row.ParentID = parentThere;
    handler.DbInsertWithID(row, toTable);
    handler.DbDelete(task, fromTable);
}

// Moves the rows of a task and its whole subtree, so the tree stays a tree
// in the target table. Runs inside the caller's transaction; gives the
// number of rows moved.
int moveTreeRows(TTodoHandler& handler, const TTodo& top, const QString& fromTable, const QString& toTable,
                 std::int32_t parentThere)
{
    int moved = 0;
    visitSubtree(top, [&](const TTodo& task) {
        moveRow(handler, task, fromTable, toTable, &task == &top ? parentThere : task.ParentID);
        ++moved;
        return true;
    });
    return moved;
}

// Moves task trees (or single rows, without their subtrees) to the other
// table in one transaction. Gives the number of rows moved.
enum class TMoveExtent { Row, Tree };
int moveRowsWhole(TTodoHandler& handler, const std::vector<TTodo*>& tops, const QString& fromTable,
                  const QString& toTable, TMoveExtent extent)
{
    // Every row written is a new task, which asks the clock for its defaults:
    // one reading serves the whole move.
    const Clock::Pinned now(Clock::Now());
    int moved = 0;
    TDbTransaction transaction(handler.Db());
    // A task that leaves its parent behind arrives as a top-level task; a
    // row moved alone always does.
    for (const TTodo* top : tops) {
        if (extent == TMoveExtent::Tree) {
            moved += moveTreeRows(handler, *top, fromTable, toTable, 0);
        } else {
            moveRow(handler, *top, fromTable, toTable, 0);
            ++moved;
        }
    }
    transaction.Commit();
    return moved;
}

// Appends a task and its whole subtree to tasks.
void collectTree(TTodo& top, std::vector<TTodo*>& tasks)
{
    visitSubtree(top, [&tasks](TTodo& task) {
        tasks.push_back(&task);
        return true;
    });
}

// Frees task trees from the list in one pass; only after their rows have moved.
void removeTrees(TTodoList& list, const std::vector<TTodo*>& tops)
{
    std::vector<TTodo*> leaving;
    for (TTodo* top : tops)
        collectTree(*top, leaving);
    list.RemoveAll(leaving);
}

void requireTable(const TTodoHandler& handler, const QString& table, const char* refusal)
{
    if (handler.GetTableName() != table)
        throw std::logic_error(refusal);
}

void requireLiveHandler(const TTodoHandler& handler, const char* operation)
{
    requireTable(handler, LiveTable, operation);
}

bool isArchivable(const TTodoHandler& handler, const TTodo& task)
{
    return task.IsDone() && task.ParentID == 0 && handler.AllChildrenCompleted(task);
}

} // namespace

// --- status propagation ----------------------------------------------------------

void TTodoHandler::PropagateStatus(TTodo& task, int direction)
{
    setStatusWhole(*this, propagationOf(*this, task, task.StatusID, direction), task.StatusID);
}

void TTodoHandler::UpdateAndPropagate(TTodo& task, bool statusChanged)
{
    const std::vector<TTodo*> reached =
        statusChanged ? propagationOf(*this, task, task.StatusID, PropagateDirection::Both) : std::vector<TTodo*>();
    const Clock::Pinned now(Clock::Now());
    TDbTransaction transaction(FDb);
    DbUpdate(task);
    writeStatusRows(*this, reached, task.StatusID);
    transaction.Commit();
    applyStatus(reached, task.StatusID);
}

void TTodoHandler::ChangeStatus(TTodo& task, std::int32_t status)
{
    std::vector<TTodo*> changed = propagationOf(*this, task, status, PropagateDirection::Both);
    changed.insert(changed.begin(), &task);
    setStatusWhole(*this, changed, status);
}

// --- parents -------------------------------------------------------------------

void TTodoHandler::SetParent(TTodo& task, TTodo& newParent)
{
    if (&newParent == &task || !FList->Contains(&newParent) || chainReaches(*FList, newParent, task.ID))
        throw EOwnHandledError(QStringLiteral("A task cannot be moved under itself or under one of its subtasks."));

    TTreeChange change(FDb);
    releaseFromParent(*this, change, task);
    change.Keep(task);
    change.Keep(newParent);
    task.ParentID = newParent.ID;
    DbUpdate(task);
    if (newParent.Children.IndexOf(&task) < 0)
        newParent.Children.Append(&task);
    // A finished task can finish its new parent; an open one reopens its new ancestors.
    propagate(*this, change, task, PropagateDirection::Up);
    change.Commit();
}

void TTodoHandler::ReleaseFromParent(TTodo& task)
{
    TTreeChange change(FDb);
    releaseFromParent(*this, change, task);
    change.Commit();
}

// --- tree queries ----------------------------------------------------------------

TTodo* TTodoHandler::FindSibling(const TTodo& task) const
{
    if (task.ParentID == 0)
        return nullptr;
    for (const auto& other : FList->Tasks())
        if (other.get() != &task && other->ParentID == task.ParentID)
            return other.get();
    return nullptr;
}

bool TTodoHandler::AllChildrenCompleted(const TTodo& task) const
{
    return visitSubtree(task, [&task](const TTodo& below) { return &below == &task || below.IsCompleted(); });
}

bool TTodoHandler::AllSiblingsCompleted(const TTodo& task) const
{
    return allSiblings(*this, task, [](const TTodo& sibling) { return sibling.IsCompleted(); });
}

bool TTodoHandler::AllSiblingsCancelled(const TTodo& task) const
{
    return allSiblings(*this, task, [](const TTodo& sibling) { return sibling.IsCancelled(); });
}

int TTodoHandler::NestingLevel(const TTodo& task) const
{
    // Counts the ancestors that exist; a damaged chain cannot loop, as no
    // task has more ancestors than the list has tasks.
    int level = 0;
    for (const TTodo* parent = parentOf(*this, task); parent && level < FList->Count();
         parent = parentOf(*this, *parent))
        ++level;
    return level;
}

// --- delete and undo ---------------------------------------------------------------

void TTodoHandler::DeleteTask(TTodo& task)
{
    TTreeChange change(FDb);
    // The children stay: they become top-level tasks.
    if (task.ID != 0) {
        for (const auto& other : FList->Tasks()) {
            if (other.get() != &task && other->ParentID == task.ID) {
                change.Keep(*other);
                other->ParentID = 0;
                DbUpdate(*other);
            }
        }
    }
    DbDelete(task, GetTableName());
    change.Commit();

    PushUndo(task);
    if (TTodo* const parent = parentOf(*this, task))
        detachChild(*parent, task);
    FList->Remove(&task);
}

void TTodoHandler::PushUndo(const TTodo& task)
{
    if (FUndoCount == UndoRingSize) {
        for (int slot = 1; slot < UndoRingSize; ++slot)
            FUndo[slot - 1] = std::move(FUndo[slot]);
        FUndoCount = UndoRingSize - 1;
    }
    auto copy = std::make_unique<TTodo>();
    copy->Assign(task);
    FUndo[FUndoCount++] = std::move(copy);
}

TTodo* TTodoHandler::PopUndo()
{
    if (FUndoCount == 0)
        return nullptr;
    auto task = std::make_unique<TTodo>();
    task->Assign(*FUndo[FUndoCount - 1]);
    // The task goes back under its former parent when that one is still here.
    TTodo* const parent = parentOf(*this, *task);
    if (!parent)
        task->ParentID = 0;
    // Its old identifier is kept for it (new tasks pass over the copies kept
    // here), and links and children kept elsewhere name it. Only near the
    // identifier limit can a task made meanwhile through another handler (a
    // template's instance while the archive is shown) have taken it; then it
    // comes back under a new one rather than share it.
    if (task->ID != 0 && !TaskIDInUse(task->ID))
        DbInsertWithID(*task, GetTableName());
    else
        DbInsert(*task, GetTableName(), true);

    FUndo[--FUndoCount].reset();
    TTodo* const restored = AddTodo(std::move(task));
    if (parent)
        parent->Children.Append(restored);
    return restored;
}

QString TTodoHandler::LastDeletedTitle() const
{
    return FUndoCount > 0 ? FUndo[FUndoCount - 1]->Title : QString();
}

// --- archive and restore ----------------------------------------------------------

int TTodoHandler::ArchiveTask(TTodo& task)
{
    return FList->ArchiveTask(*this, task);
}

int TTodoHandler::ArchiveAllCompleted()
{
    return FList->ArchiveAllCompleted(*this);
}

void TTodoHandler::MoveToArchive(TTodo& task)
{
    requireLiveHandler(*this, "MoveToArchive called by TArchiveHandler");
    moveRowsWhole(*this, {&task}, LiveTable, ArchiveTable, TMoveExtent::Row);
}

void TArchiveHandler::DbRestoreTask(TTodo& task)
{
    moveRowsWhole(*this, {&task}, ArchiveTable, LiveTable, TMoveExtent::Row);
}

void TArchiveHandler::RestoreTask(TTodo& task)
{
    FList->RestoreTaskTree(*this, task);
}

int TTodoList::ArchiveTask(TTodoHandler& handler, TTodo& task)
{
    requireLiveHandler(handler, "ArchiveTask called by TArchiveHandler");
    if (!isArchivable(handler, task))
        return 0;
    const int moved = moveRowsWhole(handler, {&task}, LiveTable, ArchiveTable, TMoveExtent::Tree);
    removeTrees(*this, {&task});
    return moved;
}

int TTodoList::ArchiveAllCompleted(TTodoHandler& handler)
{
    requireLiveHandler(handler, "ArchiveAllCompleted called by TArchiveHandler");
    // Collected first: removing the trees shrinks the list.
    std::vector<TTodo*> finished;
    for (const auto& task : FItems)
        if (isArchivable(handler, *task))
            finished.push_back(task.get());
    if (finished.empty())
        return 0;

    const int moved = moveRowsWhole(handler, finished, LiveTable, ArchiveTable, TMoveExtent::Tree);
    removeTrees(*this, finished);
    return moved;
}

void TTodoList::RestoreTaskTree(TTodoHandler& handler, TTodo& task)
{
    requireTable(handler, ArchiveTable, "RestoreTask called by TTodoHandler");
    // A task whose parent stays archived comes back as a top-level task.
    moveRowsWhole(handler, {&task}, ArchiveTable, LiveTable, TMoveExtent::Tree);

    if (TTodo* const parent = task.ParentID != 0 ? FindByID(task.ParentID) : nullptr)
        detachChild(*parent, task);
    removeTrees(*this, {&task});
}
