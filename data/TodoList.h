#pragma once

#include "data/Todo.h"
#include "library/core/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <QHash>
#include <QSet>
#include <unordered_map>
#include <vector>

class TTodoHandler;

// The grouping of the task list into tab pages (the options' QuickFilterMode).
using TGroupMode = std::int32_t;
namespace GroupMode {
inline constexpr TGroupMode None = 0;
inline constexpr TGroupMode Status = 1;
inline constexpr TGroupMode Priority = 2;
inline constexpr TGroupMode Category = 3;
inline constexpr TGroupMode Resource = 4;
inline constexpr TGroupMode Type = 5;
inline constexpr TGroupMode DueDay = 6;
inline constexpr TGroupMode DueWeekday = 7;
inline constexpr TGroupMode DueWeek = 8;
inline constexpr TGroupMode DueMonth = 9;
inline constexpr TGroupMode DueYear = 10;
inline constexpr TGroupMode Last = DueYear;
} // namespace GroupMode

// The group identifier of the extra "All" tab.
inline constexpr std::int32_t AllGroupID = -1;

// The lookup kinds by number, as the tab counts take them.
namespace TodoLookupKind {
inline constexpr int Category = 0;
inline constexpr int Resource = 1;
inline constexpr int Type = 2;
inline constexpr int Priority = 3;
inline constexpr int Status = 4;
} // namespace TodoLookupKind

// The lookup identifier a task holds for a lookup kind (0 to 4); 0 for any other kind.
std::int32_t LookupFieldOfKind(const TTodo& task, int kind);
// The lookup kind a grouping mode of 1 to 5 groups by; -1 for the other modes.
int LookupKindOfMode(TGroupMode mode);
// The group a task falls in for a grouping mode of 1 to 10: its lookup
// identifier (1 to 5) or its due-date group index (6 to 10); -1 otherwise.
std::int32_t GroupOfTask(const TTodo& task, TGroupMode mode);

// Groups tasks for one pass over the list in one grouping mode. The clock is
// read once for the pass, so a pass across midnight cannot split a group, and
// a due-date group, which depends on the day of the due date alone, is worked
// out once per day instead of once per task.
class TGroupingPass {
public:
    explicit TGroupingPass(TGroupMode mode);
    std::int32_t GroupOf(const TTodo& task);

private:
    Clock::Pinned m_now;
    TGroupMode m_mode;
    std::unordered_map<std::int64_t, std::int32_t> m_groupOfDueDay;
};

// Tasks by non-zero ID. IDs come from an autoincrement column and so are
// nearly dense from 1: they index an array of pointers, 8 bytes an ID, where
// a hash would take about 30 bytes a task. IDs far above the number of
// tasks planned for, and negative ones (only a table edited by hand has
// them), go to a hash instead.
class TTaskIDIndex {
public:
    TTodo* Find(std::int32_t id) const;
    // The slot of the ID, made empty when the ID has none.
    TTodo*& Slot(std::int32_t id);
    void Erase(std::int32_t id);
    // IDs up to about twice the number of tasks planned for take the array.
    void Plan(std::size_t taskCount);

private:
    bool inArray(std::int32_t id) const { return id > 0 && static_cast<std::size_t>(id) <= m_byID.size(); }

    std::vector<TTodo*> m_byID; // slot id - 1
    QHash<std::int32_t, TTodo*> m_others;
    std::size_t m_planned = 0;
};

// Every task of the open table (owned, in load order, later additions
// appended) and the current view: the top-level rows of the tree for the
// current grouping mode and tab page (not owned).
//
// Tasks are found by identifier through an index, so linking a large table
// stays linear. Whoever changes the ID of a task in the list calls Reindex.
class TTodoList {
public:
    TTodoList();
    ~TTodoList();
    TTodoList(const TTodoList&) = delete;
    TTodoList& operator=(const TTodoList&) = delete;

    // A new task with the defaults of a new TTodo, appended and returned.
    TTodo* AddNew();
    // Appends a task; the list owns it from now on.
    TTodo* Add(std::unique_ptr<TTodo> task);
    // Takes the task out of the list, the view and the index and frees it;
    // a task that is not in the list is left alone.
    void Remove(TTodo* task);
    // The same for many tasks in one pass over the list, however many leave.
    void RemoveAll(std::span<TTodo* const> tasks);
    bool Contains(const TTodo* task) const;
    // Makes room for that many tasks in all, so a load of a known number
    // grows neither the list nor its indexes step by step.
    void Reserve(int count);

    TTodo* Items(int index) const;
    int Count() const;
    // Every task in list order, for range-for.
    const std::vector<std::unique_ptr<TTodo>>& Tasks() const { return FItems; }

    TTodo* ViewItems(int index) const;
    int ViewCount() const;
    const std::vector<TTodo*>& View() const { return FView; }

    // The first task with that ID, or nullptr.
    TTodo* FindByID(std::int32_t id) const;
    // Files the task under its current ID after the ID was set (an insert
    // fetched a new identifier, Assign copied one). Tasks not in the list are ignored.
    void Reindex(TTodo& task);

    // Rebuilds the view for a grouping mode and tab page; gives its row count.
    // Templates are shown only with viewTemplates. A task that is shown sits
    // under its nearest shown ancestor: a hidden template never hides the
    // tasks below it, which show in its place (at the top when no ancestor
    // is shown).
    int BuildView(TGroupMode mode, std::int32_t groupID, bool extraAllTab, bool viewTemplates);
    // Whether the current view shows the task (a template only while templates are viewed).
    bool ShownInView(const TTodo& task) const;
    // The nearest ancestor the current view shows; nullptr for a task at the top.
    TTodo* ShownParent(const TTodo& task) const;
    // Calls visit for each task that the current view puts right under the
    // task, before grouping: its shown children and, in the place of a
    // hidden one, what that one's children give, in tree order. Stops when
    // visit says false.
    void VisitShownChildren(const TTodo& task, const std::function<bool(TTodo&)>& visit) const;
    // The same tasks appended to children, in tree order: one walk, no call per task.
    void AppendShownChildren(const TTodo& task, std::vector<TTodo*>& children) const;

    // Moving finished task trees to the archive table and back; the handler writes the statements.
    int ArchiveTask(TTodoHandler& handler, TTodo& task);
    int ArchiveAllCompleted(TTodoHandler& handler);
    void RestoreTaskTree(TTodoHandler& handler, TTodo& task);

private:
    void index(TTodo* task);
    void unindex(TTodo* task, std::int32_t indexedID);
    bool shownAsRow(const TTodo& task, TGroupingPass& pass, std::int32_t groupID) const;
    template <typename Visit>
    void walkShownChildren(const TTodo& task, Visit&& visit) const;

    std::vector<std::unique_ptr<TTodo>> FItems;
    std::vector<TTodo*> FView;
    // Whether the current view shows templates; every task is shown until a view is built.
    bool m_viewTemplates = true;
    // Non-zero ID -> the first task with it; tasks without an ID are found by a scan.
    TTaskIDIndex m_byID;
    // Every task of the list, by address alone: the membership test never
    // reads a task, so a caller may ask about one that was freed.
    QSet<const TTodo*> m_members;
    // Tasks that share a non-zero ID with an earlier one (only a damaged table has any).
    int m_sharedIDs = 0;
};
