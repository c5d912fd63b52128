/*
 * Keeps measured cell widths per task, keyed by the task's address, and measures a row again only
 * when a snapshot of what its cells show no longer matches the task. BeginFitting goes before a
 * fitting's calls to Of: it compares the options that affect the look, and a flattened copy of the
 * lookup lists, with those kept, and drops every row when either differs. Of measures through the
 * caller's callback only for a new address or a mismatch. Clear forgets every row.
 */
#include "mainwindow/TaskTreeColumnWidths.h"

#include "data/AuxHandler.h"
#include "data/Todo.h"
#include "mainwindow/KeptString.h"

#include <cmath>

namespace {

// The options that give the rows their look: the window's place, the page
// shown, the grouping and the sort levels change no cell.
TTdAppOptions LookOptions(const TTdAppOptions& options)
{
    TTdAppOptions look = options;
    // Fields that change no cell take the default value, so a change to them leaves the two
    // records equal.
    const TTdAppOptions defaults;
    look.Left = defaults.Left;
    look.Top = defaults.Top;
    look.Width = defaults.Width;
    look.Height = defaults.Height;
    look.SplitterPercent = defaults.SplitterPercent;
    look.CurrentTabIndex = defaults.CurrentTabIndex;
    look.QuickFilterMode = defaults.QuickFilterMode;
    look.SortElement1 = defaults.SortElement1;
    look.SortElement2 = defaults.SortElement2;
    look.SortElement3 = defaults.SortElement3;
    look.SortAsc1 = defaults.SortAsc1;
    look.SortAsc2 = defaults.SortAsc2;
    look.SortAsc3 = defaults.SortAsc3;
    return look;
}

std::int64_t Tenths(double days)
{
    // Rounds to the nearest tenth, as shown: 2.34 days gives 23 and 2.36 gives 24. NaN or infinity
    // gives 0, never llround's unspecified result.
    return std::isfinite(days) ? static_cast<std::int64_t>(std::llround(days * 10.0)) : 0;
}

} // namespace

// The colour flags pack as red 1, green 2 and blue 4, with the reminder type shifted above them.
// Red and blue with reminder type 2 give 1|4|16 = 21.
TTaskTreeColumnWidths::TTaskState::TTaskState(const TTodo& todo)
    : Title(todo.Title), Notes(todo.Notes), Association(todo.Association),
      Numbers{todo.ID,
              todo.CatID,
              todo.ResID,
              todo.PriorityID,
              todo.StatusID,
              todo.TypID,
              todo.Percent,
              todo.Flags,
              (todo.RedFlag ? 1 : 0) | (todo.GreenFlag ? 2 : 0) | (todo.BlueFlag ? 4 : 0) |
                  (static_cast<std::int32_t>(todo.ReminderType) << 3),
              todo.IsOverdue() ? 1 : 0,
              Tenths(todo.DaysGone()),
              Tenths(todo.DaysLeft())},
      Times{todo.Created, todo.Changed, todo.Due, todo.Completed, todo.Reminder}
{
}

bool TTaskTreeColumnWidths::TTaskState::Matches(const TTodo& todo) const
{
    const TTaskState now(todo);
    return Numbers == now.Numbers && Times == now.Times && SameAsKept(Title, now.Title) &&
           SameAsKept(Notes, now.Notes) && SameAsKept(Association, now.Association);
}

std::vector<TTaskTreeColumnWidths::TLookupItem> TTaskTreeColumnWidths::lookupItems(const TTaskLookups& lookups)
{
    std::vector<TLookupItem> items;
    for (const TAuxHandler* const lookup :
         {lookups.Categories, lookups.Resources, lookups.Types, lookups.Priorities, lookups.Status}) {
        // A marker between the lists, so an item cannot move from one to the next unseen.
        items.push_back({-1, -1, -1, {}});
        // A missing list adds only its marker.
        for (int position = 0; lookup && position < lookup->Count(); ++position) {
            const TAux& item = lookup->Items(position);
            items.push_back({item.ID, item.SortIndex, item.ImageIndex, item.Name});
        }
    }
    return items;
}

void TTaskTreeColumnWidths::BeginFitting(const TTdAppOptions& options, const TTaskLookups& lookups)
{
    TTdAppOptions look = LookOptions(options);
    std::vector<TLookupItem> items = lookupItems(lookups);
    // A first call, or the first after Clear, always starts afresh.
    if (m_begun && look == m_options && items == m_lookupItems)
        return;
    m_rows.clear();
    m_begun = true;
    m_options = std::move(look);
    m_lookupItems = std::move(items);
}

const TTaskTreeColumnWidths::TWidths& TTaskTreeColumnWidths::Of(const TTodo& todo, const TMeasureRow& measure)
{
    const auto found = m_rows.find(&todo);
    if (found != m_rows.end()) {
        // The same address may now hold a changed task; its entry is measured again and replaced
        // in place.
        if (found->second.State.Matches(todo))
            return found->second.Widths;
        found->second = TRow{TTaskState(todo), measure()};
        return found->second.Widths;
    }
    return m_rows.emplace(&todo, TRow{TTaskState(todo), measure()}).first->second.Widths;
}

void TTaskTreeColumnWidths::Clear()
{
    m_rows.clear();
    m_begun = false;
}
