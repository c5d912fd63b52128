// The task handler's view of its list as tab pages: group captions, counts,
// empty-tab removal, children per grouping and the date bounds.
#include "data/TodoHandler.h"

#include "data/AppOptions.h"
#include "data/TodoFilter.h"
#include "library/core/Clock.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// The due-date groupings: how many dated groups come before "Later" and
// "Overdue", and the step from one group's date to the next.
struct TDueGrouping {
    // How many dated groups the mode has: DueDay has 31, DueWeekday 14, DueWeek 52, DueMonth 12,
    // and every other mode 10.
    int Groups;
    // Gives the date that the caption of group k is built from. These are captureless lambdas, so
    // they convert to a plain function pointer.
    QDate (*DateOfGroup)(const QDate& today, int group);
};

// The default case serves DueYear and also every mode that is not a due mode, so those modes get
// ten yearly groups.
TDueGrouping dueGrouping(TGroupMode mode)
{
    switch (mode) {
    case GroupMode::DueDay: return {31, [](const QDate& today, int k) { return today.addDays(k); }};
    case GroupMode::DueWeekday: return {14, [](const QDate& today, int k) { return today.addDays(k); }};
    case GroupMode::DueWeek: return {52, [](const QDate& today, int k) { return today.addDays(7 * k); }};
    case GroupMode::DueMonth: return {12, [](const QDate& today, int k) { return today.addMonths(k); }};
    default: return {10, [](const QDate& today, int k) { return today.addYears(k); }};
    }
}

// Later and Overdue follow the dated groups.
int laterGroup(TGroupMode mode)
{
    // Later takes the first index after the dated groups. For DueDay the dated groups are 0..30,
    // so Later is 31.
    return dueGrouping(mode).Groups;
}
int overdueGroup(TGroupMode mode)
{
    // Overdue comes right after Later. For DueDay it is 32; for DueMonth, Later is 12 and Overdue
    // is 13.
    return dueGrouping(mode).Groups + 1;
}

// A template counts only when the caller asks for templates. Every other task always counts.
bool counted(const TTodo& task, bool includeTemplates)
{
    return includeTemplates || !task.GetIsTemplate();
}

// The counts of a grouping's tabs from one pass over the list: the "All"
// tab counts every task, the groups only the tasks they take.
template <typename Groups>
struct TTabCounts {
    // Holds the per-group tally: a vector indexed by group for due modes, or a map keyed by lookup
    // identifier.
    Groups InGroup;
    // The count for the "All" tab, which appendCounts shows for the item whose value is
    // AllGroupID.
    int All = 0;
};

// Open tasks per due-date group of a mode.
TTabCounts<std::vector<int>> dueGroupCounts(const TTodoList& list, TGroupMode mode, bool includeTemplates)
{
    // A single pass object serves the whole loop, so its per-day cache is shared by every task in
    // the list.
    TGroupingPass pass(mode);
    TTabCounts<std::vector<int>> counts;
    // The vector has one slot for each dated group plus Later and Overdue. For DueMonth that is 12
    // + 2 = 14 slots, indexed 0..13.
    counts.InGroup.assign(static_cast<std::size_t>(overdueGroup(mode)) + 1, 0);
    for (const auto& task : list.Tasks()) {
        if (!counted(*task, includeTemplates))
            continue;
        // All also counts completed tasks. A group counts a task only while it is still open.
        ++counts.All;
        if (!task->IsCompleted())
            ++counts.InGroup[static_cast<std::size_t>(pass.GroupOf(*task))];
    }
    return counts;
}

int dueGroupCount(const TTabCounts<std::vector<int>>& counts, std::int32_t group)
{
    // A group outside the vector's range gives 0 rather than an out-of-bounds read.
    return group >= 0 && static_cast<std::size_t>(group) < counts.InGroup.size()
               ? counts.InGroup[static_cast<std::size_t>(group)]
               : 0;
}

// Tasks per lookup identifier of a kind that pass the filter.
TTabCounts<std::unordered_map<std::int32_t, int>> lookupGroupCounts(const TTodoList& list,
                                                                    const TTodoFilterTest& passes, int kind,
                                                                    bool includeTemplates)
{
    TTabCounts<std::unordered_map<std::int32_t, int>> counts;
    for (const auto& task : list.Tasks()) {
        if (!counted(*task, includeTemplates))
            continue;
        // All counts each task, whether or not it passes the filter.
        ++counts.All;
        // An empty test lets every task through. The map's operator[] creates a missing identifier
        // at zero before incrementing it.
        if (!passes || passes(*task))
            ++counts.InGroup[LookupFieldOfKind(*task, kind)];
    }
    return counts;
}

int lookupGroupCount(const TTabCounts<std::unordered_map<std::int32_t, int>>& counts, std::int32_t id)
{
    const auto found = counts.InGroup.find(id);
    // An identifier that no counted task carries gives 0.
    return found == counts.InGroup.end() ? 0 : found->second;
}

void fillDueGroups(TNamedValueList& strings, bool addAll, TGroupMode mode,
                   const std::function<QString(const QDate&)>& caption)
{
    // When requested, "All" is always the first item, which lets removeEmpty's keepFirst protect
    // it.
    if (addAll)
        strings.append({QStringLiteral("All"), AllGroupID});
    const TDueGrouping grouping = dueGrouping(mode);
    // Captions are built from today's date. Group k's caption is for DateOfGroup(today, k): for
    // DueWeek, group 3 is today plus 21 days.
    const QDate today = Clock::Today().date();
    for (int group = 0; group < grouping.Groups; ++group)
        strings.append({caption(grouping.DateOfGroup(today, group)), group});
    // Later and Overdue use the same indices that dueGroupCounts fills, so captions and counts
    // line up.
    strings.append({QStringLiteral("Later"), laterGroup(mode)});
    strings.append({QStringLiteral("Overdue"), overdueGroup(mode)});
}

void appendCounts(TNamedValueList& strings, int allCount, const std::function<int(std::int32_t)>& countOf)
{
    for (TNamedValue& item : strings) {
        // Only the All item takes the overall count; each other item is looked up by its value.
        // For example, "Later" with 4 open tasks becomes "Later (4)".
        const int n = item.Value == AllGroupID ? allCount : countOf(item.Value);
        item.Name += QStringLiteral(" (%1)").arg(n);
    }
}

void removeEmpty(TNamedValueList& strings, QVector<int>* images, bool keepFirst,
                 const std::function<int(std::int32_t)>& countOf)
{
    // With keepFirst the loop stops before index 0, so the first tab (for example "All") stays
    // even when its count is zero.
    const int stop = keepFirst ? 1 : 0;
    // The loop walks backwards so that removing an item does not shift the items still to be
    // visited.
    for (int i = static_cast<int>(strings.size()) - 1; i >= stop; --i) {
        if (countOf(strings[i].Value) != 0)
            continue;
        strings.removeAt(i);
        // The image list runs parallel to the captions and loses its entry at the same index. A
        // shorter image list is left as it is past its end.
        if (images && i < images->size())
            images->removeAt(i);
    }
}

// The start value of the "first" bounds: one year after Now + 1000 days.
TDateTime oneYearAfter(TDateTime value)
{
    // QDate::addYears moves 29 February to 28 February in a year without it. The time of day is
    // kept.
    return TDateTime::fromDateTime(value.date().addYears(1), value.time());
}

TDateTime smallest(const TTodoList& list, TDateTime TTodo::*field, bool completedOnly)
{
    // Starts far in the future so that any task's date replaces it. With no matching task, this
    // start value is the result.
    TDateTime bound = oneYearAfter(Clock::Now() + 1000);
    for (const auto& task : list.Tasks())
        if ((!completedOnly || task->IsCompleted()) && task.get()->*field < bound)
            bound = task.get()->*field;
    return bound;
}

TDateTime largest(const TTodoList& list, TDateTime TTodo::*field, bool completedOnly)
{
    // Starts from a default TDateTime. If no task's value is larger, that default value is
    // returned.
    TDateTime bound;
    for (const auto& task : list.Tasks())
        if ((!completedOnly || task->IsCompleted()) && task.get()->*field > bound)
            bound = task.get()->*field;
    return bound;
}

// Which of a row's children the grouping shows under it. The parent's group
// is worked out once for all of its children.
class TChildrenShownUnder {
public:
    // m_none and m_parentGroup both read m_all, so they rely on the member declaration order of
    // m_mode, m_all, m_none, m_parentGroup. A mode outside None..Last shows no children. The
    // parent's group is worked out only when it is actually needed.
    TChildrenShownUnder(const TTodo& parent, TGroupMode mode, std::int32_t groupID, bool extraAllTab)
        : m_mode(mode), m_all(mode == GroupMode::None || (groupID == AllGroupID && extraAllTab)),
          m_none(!m_all && (mode < GroupMode::None || mode > GroupMode::Last)),
          m_parentGroup(m_all || m_none ? 0 : GroupOfTask(parent, mode))
    {
    }

    // The children in their parent's group: the rest show as rows of their own group's tab.
    bool operator()(const TTodo& child) const
    {
        // Under the All view every child shows. Otherwise a child shows only when its group equals
        // the parent's group.
        return m_all || (!m_none && GroupOfTask(child, m_mode) == m_parentGroup);
    }

private:
    TGroupMode m_mode;
    bool m_all;
    // True for an unknown mode, which makes every child test fail.
    bool m_none;
    std::int32_t m_parentGroup;
};

} // namespace

std::int32_t LookupFieldOfKind(const TTodo& task, int kind)
{
    switch (kind) {
    case TodoLookupKind::Category: return task.CatID;
    case TodoLookupKind::Resource: return task.ResID;
    case TodoLookupKind::Type: return task.TypID;
    case TodoLookupKind::Priority: return task.PriorityID;
    case TodoLookupKind::Status: return task.StatusID;
    // An unknown kind maps every task to 0, so all of them fall into one group.
    default: return 0;
    }
}

int LookupKindOfMode(TGroupMode mode)
{
    switch (mode) {
    case GroupMode::Status: return TodoLookupKind::Status;
    case GroupMode::Priority: return TodoLookupKind::Priority;
    case GroupMode::Category: return TodoLookupKind::Category;
    case GroupMode::Resource: return TodoLookupKind::Resource;
    case GroupMode::Type: return TodoLookupKind::Type;
    // Any mode that is not a lookup grouping gives -1, which GroupOfTask then turns into group -1.
    default: return -1;
    }
}

std::int32_t GroupOfTask(const TTodo& task, TGroupMode mode)
{
    switch (mode) {
    // Due modes take the group index the task computes for itself. Lookup modes take the task's
    // identifier of that kind.
    case GroupMode::DueDay: return task.DueDayIndex();
    case GroupMode::DueWeekday: return task.DueWeekdayIndex();
    case GroupMode::DueWeek: return task.DueWeekIndex();
    case GroupMode::DueMonth: return task.DueMonthIndex();
    case GroupMode::DueYear: return task.DueYearIndex();
    default: {
        const int kind = LookupKindOfMode(mode);
        return kind < 0 ? -1 : LookupFieldOfKind(task, kind);
    }
    }
}

TGroupingPass::TGroupingPass(TGroupMode mode) : m_now(Clock::Now()), m_mode(mode) {}

std::int32_t TGroupingPass::GroupOf(const TTodo& task)
{
    // Modes outside DueDay..DueYear are not cached and are worked out for each task.
    if (m_mode < GroupMode::DueDay || m_mode > GroupMode::DueYear)
        return GroupOfTask(task, m_mode);
    // The cache key is the whole-day part of the due value. Tasks with the same due day share one
    // entry.
    const auto dueDay = static_cast<std::int64_t>(task.Due.datePart().value());
    // try_emplace inserts a placeholder 0 only for a new day. Only that first task of the day pays
    // for GroupOfTask; later tasks of the same day reuse its result.
    const auto [known, added] = m_groupOfDueDay.try_emplace(dueDay, 0);
    if (added)
        known->second = GroupOfTask(task, m_mode);
    return known->second;
}

TTodoFilterTest OptionsFilterTest(const TTdAppOptions& options)
{
    // The options are captured by copy, so changing them later does not change a test that has
    // already been made.
    return [options](const TTodo& task) { return TodoMatchesFilter(task, options); };
}

// --- list and view ---------------------------------------------------------------

TTodo* TTodoHandler::NewTodo()
{
    return FList->AddNew();
}

TTodo* TTodoHandler::AddTodo(std::unique_ptr<TTodo> task)
{
    // The list takes ownership of the task; the returned pointer stays owned by the list.
    return FList->Add(std::move(task));
}

TTodo* TTodoHandler::GetViewTodo(int index) const
{
    return FList->ViewItems(index);
}

int TTodoHandler::GetViewCount() const
{
    return FList->ViewCount();
}

int TTodoHandler::BuildView(TGroupMode mode, std::int32_t groupID, bool extraAllTab, bool viewTemplates)
{
    return FList->BuildView(mode, groupID, extraAllTab, viewTemplates);
}

// --- counts ------------------------------------------------------------------------

int TTodoHandler::Count(bool includeTemplates) const
{
    const auto& tasks = FList->Tasks();
    return static_cast<int>(
        std::count_if(tasks.begin(), tasks.end(), [&](const auto& task) { return counted(*task, includeTemplates); }));
}

int TTodoHandler::CountInGroup(const TTodoFilterTest& passes, int kind, std::int32_t id, bool includeTemplates) const
{
    const auto& tasks = FList->Tasks();
    return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [&](const auto& task) {
        // A task counts only when it carries the identifier, counts under the template rule, and
        // passes the test. An empty test passes every task.
        return LookupFieldOfKind(*task, kind) == id && counted(*task, includeTemplates) && (!passes || passes(*task));
    }));
}

int TTodoHandler::CountInDueDay(int index, bool includeTemplates) const
{
    // Each call runs a full pass over the list for its mode. An index outside 0..Overdue gives 0.
    return dueGroupCount(dueGroupCounts(*FList, GroupMode::DueDay, includeTemplates), index);
}

int TTodoHandler::CountInDueWeekday(int index, bool includeTemplates) const
{
    return dueGroupCount(dueGroupCounts(*FList, GroupMode::DueWeekday, includeTemplates), index);
}

int TTodoHandler::CountInDueWeek(int index, bool includeTemplates) const
{
    return dueGroupCount(dueGroupCounts(*FList, GroupMode::DueWeek, includeTemplates), index);
}

int TTodoHandler::CountInDueMonth(int index, bool includeTemplates) const
{
    return dueGroupCount(dueGroupCounts(*FList, GroupMode::DueMonth, includeTemplates), index);
}

int TTodoHandler::CountInDueYear(int index, bool includeTemplates) const
{
    return dueGroupCount(dueGroupCounts(*FList, GroupMode::DueYear, includeTemplates), index);
}

// --- children per grouping -----------------------------------------------------------

int TTodoHandler::ChildCount(const TTodo& task, TGroupMode mode, std::int32_t groupID, bool extraAllTab) const
{
    const TChildrenShownUnder shown(task, mode, groupID, extraAllTab);
    int count = 0;
    FList->VisitShownChildren(task, [&](const TTodo& child) {
        count += shown(child) ? 1 : 0;
        // Returning true keeps the visit going, so every shown child is checked.
        return true;
    });
    return count;
}

TTodo* TTodoHandler::GetChild(const TTodo& task, TGroupMode mode, std::int32_t groupID, int index,
                              bool extraAllTab) const
{
    TTodo* found = nullptr;
    // A negative index can never be reached by the countdown, so it returns null at once.
    if (index < 0)
        return found;
    const TChildrenShownUnder shown(task, mode, groupID, extraAllTab);
    FList->VisitShownChildren(task, [&](TTodo& child) {
        // index counts down only over children the grouping shows. With index 1, the first shown
        // child takes it to 0 and the second one is found.
        if (shown(child) && index-- == 0)
            found = &child;
        // Returning false stops the visit as soon as the child is found.
        return found == nullptr;
    });
    return found;
}

void TTodoHandler::AppendChildren(const TTodo& task, TGroupMode mode, std::int32_t groupID, bool extraAllTab,
                                  std::vector<TTodo*>& children) const
{
    // Entries already in the vector are left alone; only the entries this call appends are
    // filtered.
    const auto first = static_cast<std::ptrdiff_t>(children.size());
    FList->AppendShownChildren(task, children);
    const TChildrenShownUnder shown(task, mode, groupID, extraAllTab);
    // Erase-remove keeps the shown children in the order the list appended them.
    children.erase(std::remove_if(children.begin() + first, children.end(), [&](const TTodo* child) { return !shown(*child); }),
                   children.end());
}

// --- tab captions -----------------------------------------------------------------------

void TTodoHandler::FillDueDayGroups(TNamedValueList& strings, bool addAll)
{
    fillDueGroups(strings, addAll, GroupMode::DueDay, [](const QDate& date) { return QString::number(date.day()); });
}

void TTodoHandler::FillDueWeekdayGroups(TNamedValueList& strings, const TTodoFormatSettings& settings, bool addAll)
{
    fillDueGroups(strings, addAll, GroupMode::DueWeekday, [&settings](const QDate& date) {
        // The caption is the locale's long weekday name followed by the day of the month, built
        // for each of the 14 days starting today.
        return settings.Locale.dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') +
               QString::number(date.day());
    });
}

void TTodoHandler::FillDueWeekGroups(TNamedValueList& strings, bool addAll)
{
    // The caption uses QDate::weekNumber, the ISO 8601 week, so early January can belong to the
    // previous year's last week.
    fillDueGroups(strings, addAll, GroupMode::DueWeek,
                  [](const QDate& date) { return QStringLiteral("W%1").arg(date.weekNumber()); });
}

void TTodoHandler::FillDueMonthGroups(TNamedValueList& strings, bool addAll)
{
    fillDueGroups(strings, addAll, GroupMode::DueMonth,
                  [](const QDate& date) { return QStringLiteral("M%1").arg(date.month()); });
}

void TTodoHandler::FillDueYearGroups(TNamedValueList& strings, bool addAll)
{
    fillDueGroups(strings, addAll, GroupMode::DueYear,
                  [](const QDate& date) { return QStringLiteral("Y%1").arg(date.year()); });
}

// --- counts on tabs ----------------------------------------------------------------------

void TTodoHandler::AppendGroupCounts(const TTodoFilterTest& passes, int kind, TNamedValueList& strings,
                                     bool includeTemplates) const
{
    const auto counts = lookupGroupCounts(*FList, passes, kind, includeTemplates);
    // Both the All count and the group counts come from the same single pass, so the tab numbers
    // agree.
    appendCounts(strings, counts.All, [&counts](std::int32_t id) { return lookupGroupCount(counts, id); });
}

namespace {
void appendDueCounts(const TTodoList& list, TGroupMode mode, TNamedValueList& strings, bool includeTemplates)
{
    const auto counts = dueGroupCounts(list, mode, includeTemplates);
    appendCounts(strings, counts.All, [&counts](std::int32_t group) { return dueGroupCount(counts, group); });
}

void removeEmptyDue(const TTodoList& list, TGroupMode mode, TNamedValueList& strings, bool includeTemplates,
                    bool keepFirst)
{
    const auto counts = dueGroupCounts(list, mode, includeTemplates);
    // Due tabs have no images, so only the captions are thinned out.
    removeEmpty(strings, nullptr, keepFirst, [&counts](std::int32_t group) { return dueGroupCount(counts, group); });
}
} // namespace

void TTodoHandler::AppendDueDayCounts(TNamedValueList& strings, bool includeTemplates) const
{
    appendDueCounts(*FList, GroupMode::DueDay, strings, includeTemplates);
}

void TTodoHandler::AppendDueWeekdayCounts(TNamedValueList& strings, bool includeTemplates) const
{
    appendDueCounts(*FList, GroupMode::DueWeekday, strings, includeTemplates);
}

void TTodoHandler::AppendDueWeekCounts(TNamedValueList& strings, bool includeTemplates) const
{
    appendDueCounts(*FList, GroupMode::DueWeek, strings, includeTemplates);
}

void TTodoHandler::AppendDueMonthCounts(TNamedValueList& strings, bool includeTemplates) const
{
    appendDueCounts(*FList, GroupMode::DueMonth, strings, includeTemplates);
}

void TTodoHandler::AppendDueYearCounts(TNamedValueList& strings, bool includeTemplates) const
{
    appendDueCounts(*FList, GroupMode::DueYear, strings, includeTemplates);
}

// --- empty tabs ---------------------------------------------------------------------------

void TTodoHandler::RemoveEmptyGroups(const TTodoFilterTest& passes, int kind, TNamedValueList& strings,
                                     QVector<int>& images, bool includeTemplates, bool keepFirst) const
{
    const auto counts = lookupGroupCounts(*FList, passes, kind, includeTemplates);
    // The lookup tabs' images are removed together with their captions, at the same indices.
    removeEmpty(strings, &images, keepFirst, [&counts](std::int32_t id) { return lookupGroupCount(counts, id); });
}

void TTodoHandler::RemoveEmptyDueDayGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const
{
    removeEmptyDue(*FList, GroupMode::DueDay, strings, includeTemplates, keepFirst);
}

void TTodoHandler::RemoveEmptyDueWeekdayGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const
{
    removeEmptyDue(*FList, GroupMode::DueWeekday, strings, includeTemplates, keepFirst);
}

void TTodoHandler::RemoveEmptyDueWeekGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const
{
    removeEmptyDue(*FList, GroupMode::DueWeek, strings, includeTemplates, keepFirst);
}

void TTodoHandler::RemoveEmptyDueMonthGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const
{
    removeEmptyDue(*FList, GroupMode::DueMonth, strings, includeTemplates, keepFirst);
}

void TTodoHandler::RemoveEmptyDueYearGroups(TNamedValueList& strings, bool includeTemplates, bool keepFirst) const
{
    removeEmptyDue(*FList, GroupMode::DueYear, strings, includeTemplates, keepFirst);
}

// --- status tests and date bounds ----------------------------------------------------------

bool TTodoHandler::AnyCancelled() const
{
    const auto& tasks = FList->Tasks();
    return std::any_of(tasks.begin(), tasks.end(), [](const auto& task) { return task->IsCancelled(); });
}

bool TTodoHandler::AnyOK() const
{
    const auto& tasks = FList->Tasks();
    return std::any_of(tasks.begin(), tasks.end(), [](const auto& task) { return task->IsOK(); });
}

TDateTime TTodoHandler::GetFirstCreatedDate() const { return smallest(*FList, &TTodo::Created, false); }
TDateTime TTodoHandler::GetFirstDueDate() const { return smallest(*FList, &TTodo::Due, false); }
// Only completed tasks count here. With none, the result is the far-future start value.
TDateTime TTodoHandler::GetFirstCompletedDate() const { return smallest(*FList, &TTodo::Completed, true); }
TDateTime TTodoHandler::GetFirstReminderDate() const { return smallest(*FList, &TTodo::Reminder, false); }
TDateTime TTodoHandler::GetLastCreatedDate() const { return largest(*FList, &TTodo::Created, false); }
TDateTime TTodoHandler::GetLastDueDate() const { return largest(*FList, &TTodo::Due, false); }
// Template tasks are taken into account as well, like every date bound in this file.
TDateTime TTodoHandler::GetLastReminderDate() const { return largest(*FList, &TTodo::Reminder, false); }

TDateTime TTodoHandler::GetLastCompletedDate() const
{
    const TDateTime last = largest(*FList, &TTodo::Completed, true);
    // An unset result means no completed task was found. The fallback is a date one year after Now
    // + 1.
    return last.isSet() ? last : oneYearAfter(Clock::Now() + 1);
}
