#include "mainwindow/TaskTreeRowLook.h"

#include "data/AuxHandler.h"
#include "data/Todo.h"

#include <optional>

namespace TaskTreeRowLook {

namespace {

// Priority identifiers of the built-in priorities.
constexpr std::int32_t PriorityNone = 1, PriorityLow = 2, PriorityMedium = 3, PriorityHigh = 4, PriorityUrgent = 5;

// Height when a font block holds no usable size.
constexpr int FallbackPointSize = 8;
constexpr int RowPadding = 10;

std::optional<TRowLook> builtInLook(std::int32_t priorityID)
{
    switch (priorityID) {
    case PriorityUrgent: return TRowLook::Urgent;
    case PriorityHigh: return TRowLook::High;
    case PriorityMedium: return TRowLook::Medium;
    case PriorityLow: return TRowLook::Low;
    case PriorityNone: return TRowLook::None;
    default: return std::nullopt;
    }
}

// Completed before overdue; none when the priority decides.
std::optional<TRowLook> stateLook(const TTodo& todo, const TTdAppOptions& options)
{
    if (todo.IsCompleted())
        return TRowLook::Completed;
    if (options.UseDTDue && todo.IsOverdue())
        return TRowLook::OverDue;
    return std::nullopt;
}

} // namespace

TRowLook FontLook(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities)
{
    if (const auto look = stateLook(todo, options))
        return *look;
    if (const auto look = builtInLook(todo.PriorityID))
        return *look;
    if (!priorities || priorities->Count() == 0)
        return TRowLook::None;
    // The item before the task's own (the second item when it is not in the
    // list); where that is no built-in priority either, the walk goes on
    // towards the top, which always ends at "-- unknown --".
    const int own = priorities->IndexOfID(todo.PriorityID);
    for (int position = own > 0 ? own - 1 : std::min(1, priorities->Count() - 1); position >= 0; --position)
        if (const auto look = builtInLook(priorities->GetIDByIndex(position)))
            return *look;
    return TRowLook::None;
}

TRowLook BackLook(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities)
{
    if (const auto look = stateLook(todo, options))
        return *look;
    if (const auto look = builtInLook(todo.PriorityID))
        return *look;
    if (!priorities)
        return TRowLook::None;
    const std::int32_t own = priorities->GetSortIndexByID(todo.PriorityID);
    for (const std::int32_t builtIn : {PriorityUrgent, PriorityHigh, PriorityMedium, PriorityLow})
        if (priorities->GetSortIndexByID(builtIn) < own)
            return *builtInLook(builtIn);
    return TRowLook::None;
}

int RowHeight(const TTodo& todo, const TTdAppOptions& options, const TAuxHandler* priorities)
{
    const int size = Font(BackLook(todo, options, priorities), options).Size;
    return (size > 0 ? size : FallbackPointSize) + RowPadding;
}

} // namespace TaskTreeRowLook
