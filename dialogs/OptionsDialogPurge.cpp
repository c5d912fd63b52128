/*
 * Strips from the options the traces of task fields whose use switch is off, and clears the filter
 * of the field the quick filter groups by. PurgeSwitchedOffFields checks each switch in turn,
 * resets that field's filter, and passes its column lists through the local helpers to
 * RemoveSortColumn and RemovePrintColumn. Sort levels are three column and direction pairs. Print
 * columns keep their length: later entries move forward and the tail becomes 0.
 */
#include "dialogs/OptionsDialogPurge.h"

#include "data/PrintColumns.h"
#include "data/TodoHandler.h"
#include "data/TodoList.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Column value of an empty sort level, both when one is emptied and when the cascade looks for a
// gap.
constexpr std::int8_t NoSortLevel = -1;

void RemoveSortColumns(TTdAppOptions& options, std::initializer_list<int> columns)
{
    for (const int column : columns)
        RemoveSortColumn(options, column);
}

void RemovePrintColumns(TTdAppOptions& options, std::initializer_list<int> codes)
{
    for (const int code : codes)
        RemovePrintColumn(options, code);
}

} // namespace

void RemoveSortColumn(TTdAppOptions& options, int column)
{
    // References let one loop write to any of the three option pairs; a const Level still changes
    // options because its members are references.
    struct Level {
        std::int8_t& Column;
        bool& Ascending;
    };
    const Level levels[] = {{options.SortElement1, options.SortAsc1},
                            {options.SortElement2, options.SortAsc2},
                            {options.SortElement3, options.SortAsc3}};
    // An emptied level also goes back to ascending.
    const auto empty = [](const Level& level) {
        level.Column = NoSortLevel;
        level.Ascending = true;
    };
    for (const Level& level : levels)
        if (level.Column == column)
            empty(level);
    // Worked example: levels Category, Priority, Due with Category removed. Level 1 empties; at
    // i=1 level 2 empties because level 1 is empty; at i=2 level 3 empties. Levels after a gap are
    // dropped, never moved up.
    for (int i = 1; i < 3; ++i)
        if (levels[i - 1].Column == NoSortLevel)
            empty(levels[i]);
}

void RemovePrintColumn(TTdAppOptions& options, int code)
{
    TPrintColumns& columns = options.PrintColumn;
    const auto found = std::find(columns.begin(), columns.end(), code);
    if (found == columns.end())
        return;
    // Only the first match goes. For example, {5,7,9,0} without 7 becomes {5,9,0,0}; a code that
    // is not present leaves the columns unchanged.
    std::move(found + 1, columns.end(), found);
    columns.back() = 0;
}

void PurgeSwitchedOffFields(TTdAppOptions& options, const TTodoHandler& todos)
{
    TTdAppOptions& o = options;
    if (!o.UseCategory) {
        o.FilterCategoryIncl.clear();
        o.FilterCategoryExcl.clear();
        RemoveSortColumns(o, {TodoColumn::Category});
        RemovePrintColumns(o, {pcCategoryImage, pcCategoryText});
    }
    if (!o.UsePriority) {
        o.FilterPriority.clear();
        RemoveSortColumns(o, {TodoColumn::Priority});
        RemovePrintColumns(o, {pcPriorityImage, pcPriorityText});
    }
    if (!o.UseType) {
        o.FilterType.clear();
        RemoveSortColumns(o, {TodoColumn::Type});
        RemovePrintColumns(o, {pcTypeImage, pcTypeText});
    }
    if (!o.UseDTDue) {
        o.FilterDueDates = false;
        o.FilterDueFirst = todos.GetFirstDueDate();
        o.FilterDueLast = todos.GetLastDueDate();
        RemoveSortColumns(o, {TodoColumn::Due, TodoColumn::DaysLeft});
        RemovePrintColumns(o, {pcDateDue, pcDateTimeDue, pcDaysLeft});
    }
    if (!o.UseDTReminder) {
        o.FilterReminderDates = false;
        o.FilterReminderFirst = todos.GetFirstReminderDate();
        o.FilterReminderLast = todos.GetLastReminderDate();
        RemoveSortColumns(o, {TodoColumn::Reminder});
        RemovePrintColumns(o, {pcReminderImage, pcReminderText});
    }
    if (!o.UseResource) {
        o.FilterResourceIncl.clear();
        o.FilterResourceExcl.clear();
        RemoveSortColumns(o, {TodoColumn::Resource});
        RemovePrintColumns(o, {pcResource});
    }
    if (!o.UseFlagged) {
        o.FilterFlagMode = TdFilterMode::Any;
        RemoveSortColumns(o, {TodoColumn::RedFlag});
        RemovePrintColumns(o, {pcRedFlag});
    }
    if (!o.UseGreenFlag) {
        o.FilterGreenFlagMode = TdFilterMode::Any;
        RemoveSortColumns(o, {TodoColumn::GreenFlag});
        RemovePrintColumns(o, {pcGreenFlag});
    }
    if (!o.UseBlueFlag) {
        o.FilterBlueFlagMode = TdFilterMode::Any;
        RemoveSortColumns(o, {TodoColumn::BlueFlag});
        RemovePrintColumns(o, {pcBlueFlag});
    }
    // Link, notes and percent keep their sort levels; only their print columns go.
    if (!o.UseAssociation)
        RemovePrintColumns(o, {pcLinkImage, pcLinkText});
    if (!o.UseNotes) {
        o.FilterNotesMode = TdFilterMode::Any;
        RemovePrintColumns(o, {pcNotes});
    }
    if (!o.UsePercent)
        RemovePrintColumns(o, {pcPercent});
}

void EmptyGroupedLookupFilter(TTdAppOptions& options)
{
    // Only the five lookup modes clear anything; any other mode leaves the filters alone. Category
    // and resource clear both their include and exclude lists.
    switch (options.QuickFilterMode) {
    case GroupMode::Status: options.FilterStatus.clear(); break;
    case GroupMode::Priority: options.FilterPriority.clear(); break;
    case GroupMode::Category:
        options.FilterCategoryIncl.clear();
        options.FilterCategoryExcl.clear();
        break;
    case GroupMode::Resource:
        options.FilterResourceIncl.clear();
        options.FilterResourceExcl.clear();
        break;
    case GroupMode::Type: options.FilterType.clear(); break;
    default: break;
    }
}
