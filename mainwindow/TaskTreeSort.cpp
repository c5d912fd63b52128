#include "mainwindow/TaskTreeSort.h"

#include "data/AuxHandler.h"
#include "data/Todo.h"
#include "data/TodoText.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include <cmath>

namespace {

template <typename T>
int sign(T difference)
{
    return difference < T{} ? -1 : (difference > T{} ? 1 : 0);
}

int compareTimes(TDateTime x, TDateTime y)
{
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Two day counts that differ by less than half a hundredth of a day tie.
int compareDays(double x, double y)
{
    const double hundredths = std::nearbyint((x - y) * 100.0);
    return std::isnan(hundredths) ? 0 : sign(hundredths);
}

int recurring(const TTodo& todo)
{
    return todo.GetIsTemplate() || todo.GetFromTemplate() ? 1 : 0;
}

} // namespace

namespace {

QCollator titleCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

TTitleRanks::TTitleRanks()
    // The C locale's keys are the bare code units whatever the case setting,
    // so there the text is case-folded before it is keyed or compared.
    : m_collator(titleCollator()), m_foldCase(m_collator.locale().language() == QLocale::C)
{
}

QCollatorSortKey TTitleRanks::keyOf(const QString& text) const
{
    return m_collator.sortKey(m_foldCase ? text.toCaseFolded() : text);
}

int TTitleRanks::compareTexts(const QString& a, const QString& b) const
{
    return m_foldCase ? m_collator.compare(a.toCaseFolded(), b.toCaseFolded()) : m_collator.compare(a, b);
}

std::uint32_t TTitleRanks::SlotOf(const TTodo& todo)
{
    if (const auto found = m_slots.constFind(&todo); found != m_slots.cend())
        return found.value();
    const auto slot = static_cast<std::uint32_t>(m_entries.size());
    m_slots.insert(&todo, slot);
    // An empty text: right for an empty title, and any other is taken when
    // first asked for. Either way the title is still to be placed.
    m_entries.emplace_back();
    m_changed.push_back(slot);
    return slot;
}

std::optional<std::uint32_t> TTitleRanks::FindSlot(const TTodo& todo) const
{
    const auto found = m_slots.constFind(&todo);
    return found == m_slots.cend() ? std::nullopt : std::optional<std::uint32_t>(found.value());
}

const TTitleRanks::TEntry& TTitleRanks::EntryAt(std::uint32_t slot, const TTodo& todo)
{
    // A kept text that is still the task's own string was kept without a
    // placeholder to fill in, so it holds as it is.
    TEntry& entry = m_entries[slot];
    if (entry.Text.constData() == todo.Title.constData() && entry.Text.size() == todo.Title.size())
        return entry;
    QString text = todo.Title.contains(QLatin1Char('%')) ? ExpandDueDate(todo, todo.Title) : todo.Title;
    if (entry.Text != text && !entry.Changed) {
        entry.Changed = true;
        m_changed.push_back(slot);
    }
    // Kept even when equal, so a title copied anew is known by its data next time.
    entry.Text = std::move(text);
    return entry;
}

void TTitleRanks::Clear()
{
    m_slots.clear();
    m_entries.clear();
    m_order.clear();
    m_changed.clear();
}

bool TTitleRanks::RankTitles()
{
    if (m_changed.empty())
        return false;
    // Placing a title costs a few comparisons of texts; a key costs about
    // as much, but a sort by keys compares bytes.
    constexpr std::size_t fewToPlace = 256;
    if (m_order.empty() || m_changed.size() > std::max(fewToPlace, m_entries.size() / 8))
        orderAll();
    else
        placeChanged();
    for (const std::uint32_t slot : m_changed)
        m_entries[slot].Changed = false;
    m_changed.clear();
    std::uint32_t rank = 0;
    for (std::size_t place = 0; place < m_order.size(); ++place) {
        TEntry& entry = m_entries[m_order[place]];
        if (place > 0 && !entry.TiesBefore)
            ++rank;
        entry.Rank = rank;
        entry.Place = static_cast<std::uint32_t>(place);
    }
    return true;
}

void TTitleRanks::orderAll()
{
    m_order.resize(m_entries.size());
    std::iota(m_order.begin(), m_order.end(), 0U);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(m_entries.size());
    for (const TEntry& entry : m_entries)
        keys.push_back(keyOf(entry.Text));
    std::sort(m_order.begin(), m_order.end(),
              [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].compare(keys[b]) < 0; });
    for (std::size_t place = 0; place < m_order.size(); ++place)
        m_entries[m_order[place]].TiesBefore = place > 0 && keys[m_order[place - 1]].compare(keys[m_order[place]]) == 0;
}

void TTitleRanks::placeChanged()
{
    std::vector<std::uint32_t> moved = m_changed;
    const auto before = [this](std::uint32_t a, std::uint32_t b) {
        return compareTexts(m_entries[a].Text, m_entries[b].Text) < 0;
    };
    std::sort(moved.begin(), moved.end(), before);
    std::vector<std::uint32_t> kept;
    kept.reserve(m_order.size());
    for (const std::uint32_t slot : m_order)
        if (!m_entries[slot].Changed)
            kept.push_back(slot);
    // The moved titles go in after the kept ones they equal; a title is
    // compared with the one before it only where its neighbour is new.
    std::vector<std::uint32_t> order;
    order.reserve(m_entries.size());
    auto next = kept.begin();
    const auto append = [&](std::uint32_t slot, bool wasKept) {
        TEntry& entry = m_entries[slot];
        if (order.empty()) {
            entry.TiesBefore = false;
        } else {
            const TEntry& previous = m_entries[order.back()];
            const bool sameNeighbour = wasKept && !previous.Changed && previous.Place + 1 == entry.Place;
            if (!sameNeighbour)
                entry.TiesBefore = compareTexts(previous.Text, entry.Text) == 0;
        }
        order.push_back(slot);
    };
    for (const std::uint32_t slot : moved) {
        const auto at = std::upper_bound(next, kept.end(), slot, before);
        for (; next != at; ++next)
            append(*next, true);
        append(slot, false);
    }
    for (; next != kept.end(); ++next)
        append(*next, true);
    m_order.swap(order);
}

TTodoComparer::TTodoComparer(const TTdAppOptions& options, const TTaskLookups& lookups, TTitleRanks* titleRanks)
    : m_options(options), m_lookups(lookups), m_sharedTitleRanks(titleRanks)
{
}

int TTodoComparer::CompareColumn(int column, const TTodo& a, const TTodo& b, bool ascending)
{
    return CompareColumn(column, TSortKey{&a, nullptr}, TSortKey{&b, nullptr}, ascending);
}

int TTodoComparer::CompareColumn(int column, const TSortKey& a, const TSortKey& b, bool ascending)
{
    const TSortKey& xKey = ascending ? a : b;
    const TSortKey& yKey = ascending ? b : a;
    const TTodo& x = *xKey.Todo;
    const TTodo& y = *yKey.Todo;
    switch (column) {
    case TodoColumn::Done:
        return sign(int(x.IsOK()) - int(y.IsOK()));
    case TodoColumn::ID:
        // Identifiers never tie here, so equal ones keep no particular order.
        return static_cast<std::uint32_t>(x.ID) < static_cast<std::uint32_t>(y.ID) ? -1 : 1;
    case TodoColumn::Title:
        return compareTitles(xKey, yKey);
    case TodoColumn::Category:
        return compareSortIndex(m_lookups.Categories, x.CatID, y.CatID);
    case TodoColumn::Priority:
        return compareSortIndex(m_lookups.Priorities, x.PriorityID, y.PriorityID);
    case TodoColumn::Created:
        return compareTimes(x.Created, y.Created);
    case TodoColumn::Changed:
        return compareTimes(x.Changed, y.Changed);
    case TodoColumn::Due:
        // Templates before everything; no due date (0) before any date.
        if (x.GetIsTemplate() || y.GetIsTemplate())
            return sign(int(y.GetIsTemplate()) - int(x.GetIsTemplate()));
        return compareTimes(x.Due, y.Due);
    case TodoColumn::Status:
        return compareSortIndex(m_lookups.Status, x.StatusID, y.StatusID);
    case TodoColumn::Percent:
        return sign(int(x.Percent) - int(y.Percent));
    case TodoColumn::Completed:
        return compareTimes(x.Completed, y.Completed);
    case TodoColumn::Reminder: {
        const int onFirst = sign(int(x.GetReminderActivated()) - int(y.GetReminderActivated()));
        if (onFirst != 0 || !x.GetReminderActivated())
            return onFirst;
        return compareTimes(x.Reminder, y.Reminder);
    }
    case TodoColumn::Resource:
        return compareSortIndex(m_lookups.Resources, x.ResID, y.ResID);
    case TodoColumn::RedFlag:
        return sign(int(x.RedFlag) - int(y.RedFlag));
    case TodoColumn::GreenFlag:
        return sign(int(x.GreenFlag) - int(y.GreenFlag));
    case TodoColumn::BlueFlag:
        return sign(int(x.BlueFlag) - int(y.BlueFlag));
    case TodoColumn::DaysGone:
        return compareDays(x.DaysGone(), y.DaysGone());
    case TodoColumn::DaysLeft:
        return compareDays(x.DaysLeft(), y.DaysLeft());
    case TodoColumn::Type:
        return compareSortIndex(m_lookups.Types, x.TypID, y.TypID);
    case TodoColumn::Recurring:
        return sign(recurring(x) - recurring(y));
    default: // the link, the notes and anything outside the list
        return 0;
    }
}

std::array<std::pair<int, bool>, 3> TTodoComparer::levels() const
{
    return {{{m_options.SortElement1, m_options.SortAsc1},
             {m_options.SortElement2, m_options.SortAsc2},
             {m_options.SortElement3, m_options.SortAsc3}}};
}

int TTodoComparer::CompareLevels(const TTodo& a, const TTodo& b)
{
    return CompareLevels(TSortKey{&a, nullptr}, TSortKey{&b, nullptr});
}

int TTodoComparer::CompareLevels(const TSortKey& a, const TSortKey& b)
{
    // An unset first level leaves the rows unsorted; an unset later level is
    // passed over, so the third still counts when only the second is unset.
    if (m_options.SortElement1 < 0)
        return 0;
    for (const auto& [column, ascending] : levels()) {
        if (column < 0)
            continue;
        if (const int result = CompareColumn(column, a, b, ascending))
            return result;
    }
    return 0;
}

bool TTodoComparer::LevelsCompareTitles() const
{
    if (m_options.SortElement1 < 0)
        return false;
    for (const auto& [column, ascending] : levels())
        if (column == TodoColumn::Title)
            return true;
    return false;
}

int TTodoComparer::compareTitles(const TSortKey& x, const TSortKey& y)
{
    if (x.Title && y.Title)
        return sign(std::int64_t(x.Title->Rank) - std::int64_t(y.Title->Rank));
    // Both titles are taken before the ranking, which may move every rank.
    TTitleRanks& keys = titleRanks();
    const std::uint32_t xSlot = keys.SlotOf(*x.Todo);
    const std::uint32_t ySlot = keys.SlotOf(*y.Todo);
    keys.EntryAt(xSlot, *x.Todo);
    keys.EntryAt(ySlot, *y.Todo);
    keys.RankTitles();
    return sign(std::int64_t(keys.KeptEntry(xSlot).Rank) - std::int64_t(keys.KeptEntry(ySlot).Rank));
}

int TTodoComparer::compareSortIndex(const TAuxHandler* lookup, std::int32_t x, std::int32_t y)
{
    if (!lookup)
        return 0;
    return sign(std::int64_t(sortIndexOf(lookup, x)) - std::int64_t(sortIndexOf(lookup, y)));
}

std::int32_t TTodoComparer::sortIndexOf(const TAuxHandler* lookup, std::int32_t id)
{
    if (!lookup)
        return 0;
    const std::pair key(lookup, id);
    if (const auto known = m_sortIndexes.constFind(key); known != m_sortIndexes.cend())
        return known.value();
    return m_sortIndexes.insert(key, lookup->GetSortIndexByID(id)).value();
}

TTitleRanks& TTodoComparer::titleRanks()
{
    if (m_sharedTitleRanks)
        return *m_sharedTitleRanks;
    if (!m_ownTitleRanks)
        m_ownTitleRanks.emplace();
    return *m_ownTitleRanks;
}

bool TTodoComparer::ColumnHasValue(int column)
{
    return column != TodoColumn::ID && column != TodoColumn::DaysGone && column != TodoColumn::DaysLeft;
}

bool TTodoComparer::LevelsHaveValues() const
{
    for (const auto& [column, ascending] : levels())
        if (column >= 0 && !ColumnHasValue(column))
            return false;
    return true;
}

TSortValues TTodoComparer::LevelValues(const TSortKey& key)
{
    TSortValues values{};
    if (m_options.SortElement1 < 0)
        return values;
    std::size_t level = 0;
    for (const auto& [column, ascending] : levels()) {
        if (column >= 0)
            values[level] = ascending ? ColumnValue(column, key) : -ColumnValue(column, key);
        ++level;
    }
    return values;
}

double TTodoComparer::ColumnValue(int column, const TSortKey& key)
{
    // Each value orders as CompareColumn does with the ascending flag on.
    constexpr double First = -std::numeric_limits<double>::infinity();
    const TTodo& todo = *key.Todo;
    const auto sortIndex = [this](const TAuxHandler* lookup, std::int32_t id) {
        return static_cast<double>(sortIndexOf(lookup, id));
    };
    switch (column) {
    case TodoColumn::Done: return todo.IsOK() ? 1 : 0;
    case TodoColumn::Title: {
        if (key.Title)
            return key.Title->Rank;
        // Without the entry looked up by the caller, a rank needs the keys
        // ranked again for this one title.
        const TTitleRanks::TEntry& entry = titleRanks().EntryOf(todo);
        titleRanks().RankTitles();
        return entry.Rank;
    }
    case TodoColumn::Category: return sortIndex(m_lookups.Categories, todo.CatID);
    case TodoColumn::Priority: return sortIndex(m_lookups.Priorities, todo.PriorityID);
    case TodoColumn::Created: return todo.Created.value();
    case TodoColumn::Changed: return todo.Changed.value();
    case TodoColumn::Due: return todo.GetIsTemplate() ? First : todo.Due.value();
    case TodoColumn::Status: return sortIndex(m_lookups.Status, todo.StatusID);
    case TodoColumn::Percent: return todo.Percent;
    case TodoColumn::Completed: return todo.Completed.value();
    case TodoColumn::Reminder: return todo.GetReminderActivated() ? todo.Reminder.value() : First;
    case TodoColumn::Resource: return sortIndex(m_lookups.Resources, todo.ResID);
    case TodoColumn::RedFlag: return todo.RedFlag ? 1 : 0;
    case TodoColumn::GreenFlag: return todo.GreenFlag ? 1 : 0;
    case TodoColumn::BlueFlag: return todo.BlueFlag ? 1 : 0;
    case TodoColumn::Type: return sortIndex(m_lookups.Types, todo.TypID);
    case TodoColumn::Recurring: return recurring(todo);
    default: return 0;
    }
}
