/*
 * Looks up and builds test tasks. Setters on a builder only queue changes. build() creates the
 * task in a TaskOwner, gives it an ID and SortIndex, applies the queued changes in order and links
 * it under its parent. It then builds each child below it, depth first. Because a task is stored
 * before its children are built, a subtree takes consecutive SortIndexes in pre-order.
 */
#include "tests/support/TaskBuilder.h"

#include <algorithm>

// Linear scan in build order; nullptr when no task has that ID.
TTodo* TaskOwner::find(std::int32_t id) const
{
    const auto it = std::find_if(Tasks.begin(), Tasks.end(), [id](const auto& task) { return task->ID == id; });
    return it == Tasks.end() ? nullptr : it->get();
}

// The first task with that title in build order wins when titles repeat; nullptr when none
// matches.
TTodo* TaskOwner::findByTitle(const QString& title) const
{
    const auto it =
        std::find_if(Tasks.begin(), Tasks.end(), [&title](const auto& task) { return task->Title == title; });
    return it == Tasks.end() ? nullptr : it->get();
}

TaskBuilder& TaskBuilder::id(std::int32_t value)
{
    m_id = value;
    return *this;
}

TaskBuilder& TaskBuilder::title(const QString& value)
{
    return with([value](TTodo& task) { task.Title = value; });
}

TaskBuilder& TaskBuilder::notes(const QString& value)
{
    return with([value](TTodo& task) { task.Notes = value; });
}

TaskBuilder& TaskBuilder::status(std::int32_t value)
{
    return with([value](TTodo& task) { task.StatusID = value; });
}

TaskBuilder& TaskBuilder::percent(std::uint8_t value)
{
    return with([value](TTodo& task) { task.Percent = value; });
}

TaskBuilder& TaskBuilder::category(std::int32_t value)
{
    return with([value](TTodo& task) { task.CatID = value; });
}

TaskBuilder& TaskBuilder::priority(std::int32_t value)
{
    return with([value](TTodo& task) { task.PriorityID = value; });
}

TaskBuilder& TaskBuilder::due(TDateTime value)
{
    return with([value](TTodo& task) { task.Due = value; });
}

TaskBuilder& TaskBuilder::due(const QDate& date, const QTime& time)
{
    return due(TDateTime::fromDateTime(date, time));
}

TaskBuilder& TaskBuilder::created(TDateTime value)
{
    return with([value](TTodo& task) { task.Created = value; });
}

TaskBuilder& TaskBuilder::flags(std::int32_t value)
{
    return with([value](TTodo& task) { task.Flags = value; });
}

TaskBuilder& TaskBuilder::asTemplate()
{
    return with([](TTodo& task) { task.SetIsTemplate(true); });
}

// Changes run in the order they were added, so title("A").title("B") ends with Title "B".
TaskBuilder& TaskBuilder::with(std::function<void(TTodo&)> change)
{
    m_changes.push_back(std::move(change));
    return *this;
}

TaskBuilder& TaskBuilder::child(TaskBuilder builder)
{
    m_children.push_back(std::move(builder));
    return *this;
}

TTodo* TaskBuilder::build(TaskOwner& owner, TTodo* parent) const
{
    auto task = std::make_unique<TTodo>();
    // m_id 0 means automatic. With NextID 1, id(10) gives 10 and NextID becomes 11, so the next
    // automatic task gets 11. An explicit ID below NextID leaves NextID as it is.
    task->ID = m_id != 0 ? m_id : owner.NextID;
    owner.NextID = std::max(owner.NextID, task->ID + 1);
    // Counts every task the owner already holds, not just siblings, so the SortIndex is unique
    // across the whole owner.
    task->SortIndex = static_cast<std::int32_t>(owner.Tasks.size());
    // Changes run after ID and SortIndex are set, so with() may overwrite them. ParentID is set
    // afterwards and wins over a change when a parent is given.
    for (const auto& change : m_changes)
        change(*task);
    if (parent) {
        task->ParentID = parent->ID;
        parent->Children.Append(task.get());
    }
    // The task is stored before its children, so they get higher SortIndexes. Its pointer stays
    // valid as the vector grows, because the vector moves only the unique_ptrs.
    TTodo* built = owner.Tasks.emplace_back(std::move(task)).get();
    for (const TaskBuilder& child : m_children)
        child.build(owner, built);
    return built;
}
