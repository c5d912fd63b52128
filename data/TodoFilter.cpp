#include "data/TodoFilter.h"

namespace {

// Flag and notes modes: any, only with, only without; an unknown mode lets nothing through.
bool modePasses(std::int32_t mode, bool present)
{
    switch (mode) {
    case TdFilterMode::Any:
        return true;
    case TdFilterMode::Set:
        return present;
    case TdFilterMode::NotSet:
        return !present;
    default:
        return false;
    }
}

bool lookupPasses(const TCardinalDynArray& allowed, std::int32_t id)
{
    return allowed.empty() || HoldsIdentifier(allowed, id);
}

// A non-empty include list decides alone; only without one does the exclude list count.
bool includeExcludePasses(const TCardinalDynArray& include, const TCardinalDynArray& exclude, std::int32_t id)
{
    if (!include.empty())
        return HoldsIdentifier(include, id);
    return !HoldsIdentifier(exclude, id);
}

bool rangePasses(bool inForce, TDateTime first, TDateTime last, TDateTime value)
{
    return !inForce || (first <= value && value <= last);
}

bool fieldsPass(const TTodo& todo, const TTdAppOptions& o)
{
    return modePasses(o.FilterFlagMode, todo.RedFlag) && modePasses(o.FilterGreenFlagMode, todo.GreenFlag)
           && modePasses(o.FilterBlueFlagMode, todo.BlueFlag)
           && modePasses(o.FilterNotesMode, !todo.Notes.isEmpty())
           && lookupPasses(o.FilterPriority, todo.PriorityID) && lookupPasses(o.FilterType, todo.TypID)
           && lookupPasses(o.FilterStatus, todo.StatusID)
           && includeExcludePasses(o.FilterCategoryIncl, o.FilterCategoryExcl, todo.CatID)
           && includeExcludePasses(o.FilterResourceIncl, o.FilterResourceExcl, todo.ResID);
}

bool datesPass(const TTodo& todo, const TTdAppOptions& o)
{
    // Only a task completed as OK has a completion the range can judge;
    // open and cancelled tasks pass it.
    const bool completedInForce = o.FilterCompletedDates && todo.IsOK();
    return rangePasses(o.FilterCreatedDates, o.FilterCreatedFirst, o.FilterCreatedLast, todo.Created)
           && rangePasses(o.FilterDueDates, o.FilterDueFirst, o.FilterDueLast, todo.Due)
           && rangePasses(completedInForce, o.FilterCompletedFirst, o.FilterCompletedLast, todo.Completed)
           && rangePasses(o.FilterReminderDates, o.FilterReminderFirst, o.FilterReminderLast, todo.Reminder);
}

} // namespace

bool TodoMatchesFilter(const TTodo& todo, const TTdAppOptions& options)
{
    if (todo.GetIsTemplate() && !options.ViewTemplates)
        return false;
    if (!options.FilterOn)
        return true;
    return fieldsPass(todo, options) && datesPass(todo, options);
}
