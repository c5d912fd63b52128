/*
 * Keeps the tasks of one table in memory, finds them by identifier and builds the current view's
 * top-level rows. TTaskIDIndex files each ID either in an array indexed by ID - 1 or, when the ID
 * is far out or not positive, in a hash. TTodoList owns the tasks in FItems and records membership
 * by address in m_members. It files the first task of each non-zero ID in the index and counts
 * later tasks sharing that ID in m_sharedIDs, so removing the filed task can hand the ID on.
 * BuildView, ShownParent and the shown-children walk skip hidden templates, so the tasks below a
 * hidden template show in its place.
 */
#include "data/TodoList.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

TTodo* TTaskIDIndex::Find(std::int32_t id) const
{
    // An empty array slot still falls through to the hash, because an ID filed there while it was
    // out of reach stays there after the array grows over it.
    if (inArray(id))
        if (TTodo* const task = m_byID[static_cast<std::size_t>(id) - 1])
            return task;
    return m_others.value(id, nullptr);
}

TTodo*& TTaskIDIndex::Slot(std::int32_t id)
{
    // An ID filed in the hash while it was far out stays there.
    if (const auto other = m_others.find(id); other != m_others.end())
        return other.value();
    // With 100 tasks planned and an empty array, reach is 2 × 100 + 1024 = 1224: ID 1224 grows the
    // array to 1224 slots and ID 1225 goes to the hash. Once the array holds 1224 slots, reach
    // becomes 2 × 612 + 1024 = 2248.
    const std::size_t reach = 2 * std::max(m_planned, m_byID.size() / 2) + 1024;
    if (id <= 0 || static_cast<std::size_t>(id) > reach)
        return m_others[id];
    if (!inArray(id))
        m_byID.resize(static_cast<std::size_t>(id), nullptr);
    return m_byID[static_cast<std::size_t>(id) - 1];
}

void TTaskIDIndex::Erase(std::int32_t id)
{
    // Clears the array slot only when it holds a task; otherwise the ID was filed in the hash,
    // matching the way Find falls back.
    if (inArray(id) && m_byID[static_cast<std::size_t>(id) - 1])
        m_byID[static_cast<std::size_t>(id) - 1] = nullptr;
    else
        m_others.remove(id);
}

void TTaskIDIndex::Plan(std::size_t taskCount)
{
    m_planned = std::max(m_planned, taskCount);
    m_byID.reserve(taskCount);
}

TTodoList::TTodoList() = default;

TTodoList::~TTodoList() = default;

TTodo* TTodoList::AddNew()
{
    return Add(std::make_unique<TTodo>());
}

TTodo* TTodoList::Add(std::unique_ptr<TTodo> task)
{
    if (!task)
        throw std::invalid_argument("TTodoList::Add: no task given");
    TTodo* added = task.get();
    FItems.push_back(std::move(task));
    index(added);
    return added;
}

void TTodoList::Remove(TTodo* task)
{
    RemoveAll({&task, 1});
}

void TTodoList::RemoveAll(std::span<TTodo* const> tasks)
{
    std::unordered_set<const TTodo*> leaving;
    for (TTodo* task : tasks) {
        // Only a task that is still a member passes, so a repeated pointer or a foreign task is
        // skipped. Unindexing uses m_filedID, the ID the task was filed under, which may differ
        // from its current ID.
        if (m_members.remove(task)) {
            unindex(task, task->m_filedID);
            leaving.insert(task);
        }
    }
    if (leaving.empty())
        return;
    // The view loses its pointers before erasing from FItems frees the tasks; each vector takes
    // one pass however many tasks leave.
    std::erase_if(FView, [&leaving](const TTodo* task) { return leaving.contains(task); });
    std::erase_if(FItems, [&leaving](const auto& item) { return leaving.contains(item.get()); });
}

bool TTodoList::Contains(const TTodo* task) const
{
    return m_members.contains(task);
}

void TTodoList::Reserve(int count)
{
    FItems.reserve(static_cast<std::size_t>(std::max(count, 0)));
    m_byID.Plan(static_cast<std::size_t>(std::max(count, 0)));
    m_members.reserve(count);
}

TTodo* TTodoList::Items(int index) const
{
    return FItems.at(static_cast<std::size_t>(index)).get();
}

int TTodoList::Count() const
{
    return static_cast<int>(FItems.size());
}

TTodo* TTodoList::ViewItems(int index) const
{
    return FView.at(static_cast<std::size_t>(index));
}

int TTodoList::ViewCount() const
{
    return static_cast<int>(FView.size());
}

TTodo* TTodoList::FindByID(std::int32_t id) const
{
    // A linear scan gives the first unsaved task in list order.
    if (id == 0) {
        // Tasks not yet written carry ID 0 and are not in the index.
        const auto found = std::find_if(FItems.begin(), FItems.end(), [](const auto& task) { return task->ID == 0; });
        return found == FItems.end() ? nullptr : found->get();
    }
    return m_byID.Find(id);
}

void TTodoList::Reindex(TTodo& task)
{
    // A task already filed under its current ID needs no refiling.
    if (!m_members.contains(&task) || task.m_filedID == task.ID)
        return;
    unindex(&task, task.m_filedID);
    index(&task);
}

void TTodoList::index(TTodo* task)
{
    m_members.insert(task);
    // Remembers the ID it was filed under, so unindex finds the right slot after the ID changes.
    task->m_filedID = task->ID;
    if (task->ID == 0)
        return;
    TTodo*& first = m_byID.Slot(task->ID);
    // With a duplicate ID the earlier task keeps the slot; the later one is only counted.
    if (first)
        ++m_sharedIDs;
    else
        first = task;
}

void TTodoList::unindex(TTodo* task, std::int32_t indexedID)
{
    if (indexedID == 0)
        return;
    const TTodo* const filed = m_byID.Find(indexedID);
    if (filed == nullptr)
        return;
    // The slot holds another task, so this one was a later sharer of the ID.
    if (filed != task) {
        --m_sharedIDs; // it was one of the later tasks sharing the ID
        return;
    }
    m_byID.Erase(indexedID);
    if (m_sharedIDs == 0)
        return;
    // Hand the ID on to the next task filed under it, in list order, that stays in the list.
    for (const auto& other : FItems) {
        if (m_members.contains(other.get()) && other->ID == indexedID && other->m_filedID == indexedID) {
            m_byID.Slot(indexedID) = other.get();
            --m_sharedIDs;
            return;
        }
    }
}

bool TTodoList::ShownInView(const TTodo& task) const
{
    return m_viewTemplates || !task.GetIsTemplate();
}

TTodo* TTodoList::ShownParent(const TTodo& task) const
{
    // Bounded by the number of tasks, so a damaged chain cannot loop.
    TTodo* parent = task.ParentID != 0 ? FindByID(task.ParentID) : nullptr;
    // The loop stops after Count() steps. If it ends on a hidden parent, the check below gives
    // nullptr.
    for (int steps = 0; parent && !ShownInView(*parent) && steps < Count(); ++steps)
        parent = parent->ParentID != 0 ? FindByID(parent->ParentID) : nullptr;
    return parent && ShownInView(*parent) ? parent : nullptr;
}

template <typename Visit>
void TTodoList::walkShownChildren(const TTodo& task, Visit&& visit) const
{
    // Shown children are visited straight from the list; only a hidden one
    // needs a work list (rather than recursion, as hidden templates can nest):
    // a stack of its children still to see, each pushed in reverse so they
    // pop in tree order. Bounded by the number of tasks, so a damaged tree
    // cannot loop.
    std::vector<TTodo*> pending;
    const auto pushChildren = [&pending](const TTodo& parent) {
        const auto first = pending.size();
        pending.insert(pending.end(), parent.Children.begin(), parent.Children.end());
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
    };
    std::size_t seen = 0;
    for (TTodo* const child : task.Children) {
        if (ShownInView(*child)) {
            if (!visit(*child))
                return;
            continue;
        }
        pushChildren(*child);
        // The count of tasks seen is shared by every hidden child, so the work stays bounded.
        // Example: with children A (shown) and H (hidden) holding B and C, the walk visits A, then
        // B, then C.
        for (; !pending.empty() && seen <= FItems.size(); ++seen) {
            TTodo* const below = pending.back();
            pending.pop_back();
            if (!ShownInView(*below))
                pushChildren(*below);
            else if (!visit(*below))
                return;
        }
    }
}

void TTodoList::VisitShownChildren(const TTodo& task, const std::function<bool(TTodo&)>& visit) const
{
    walkShownChildren(task, visit);
}

void TTodoList::AppendShownChildren(const TTodo& task, std::vector<TTodo*>& children) const
{
    walkShownChildren(task, [&children](TTodo& child) {
        children.push_back(&child);
        return true;
    });
}

bool TTodoList::shownAsRow(const TTodo& task, TGroupingPass& pass, std::int32_t groupID) const
{
    if (pass.GroupOf(task) != groupID)
        return false;
    // A task in its shown parent's group shows under that parent instead.
    const TTodo* parent = ShownParent(task);
    // A task in group 2 whose shown parent is also in group 2 gives no row of its own. If the
    // parent is in group 3, the task is a row of group 2.
    return parent == nullptr || pass.GroupOf(*parent) != groupID;
}

int TTodoList::BuildView(TGroupMode mode, std::int32_t groupID, bool extraAllTab, bool viewTemplates)
{
    FView.clear();
    m_viewTemplates = viewTemplates;

    // Without grouping, or on the extra All tab, every shown task with no shown ancestor is a row.
    if (mode == GroupMode::None || (groupID == AllGroupID && extraAllTab)) {
        for (const auto& task : FItems)
            if (ShownInView(*task) && ShownParent(*task) == nullptr)
                FView.push_back(task.get());
        return ViewCount();
    }
    // FView was cleared above, so an unknown mode or a negative group gives an empty view.
    if (mode < GroupMode::None || mode > GroupMode::Last || groupID < 0)
        return 0;

    // One pass serves the whole build, so every task is grouped against the same moment.
    TGroupingPass pass(mode);
    for (const auto& task : FItems)
        if (ShownInView(*task) && shownAsRow(*task, pass, groupID))
            FView.push_back(task.get());
    return ViewCount();
}
