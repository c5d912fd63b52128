// The tab pages of one grouping mode as the main window builds them: the
// tabs' captions, empty tabs removed, counts appended and the view of one
// tab; and one count pass with the filter on.
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/AppOptions.h"
#include "data/TodoHandler.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The lookup identifiers the generated tasks use, per lookup kind (Cat, Res, Typ, Pri, Sta).
constexpr int LookupItems[] = {8, 5, 4, 5, 7};

// Builds parallel caption and image lists: "All" first with image -1, then "Item n" for each
// identifier 1 to LookupItems[kind], with image n. kind must index LookupItems; for the type kind
// (2) that gives five entries.
void FillLookupTabs(int kind, TNamedValueList& strings, QVector<int>& images)
{
    strings.append({QStringLiteral("All"), AllGroupID});
    images.append(-1);
    for (int id = 1; id <= LookupItems[kind]; ++id) {
        strings.append({QStringLiteral("Item %1").arg(id), id});
        images.append(id);
    }
}

void FillDueTabs(TGroupMode mode, TNamedValueList& strings)
{
    // Any mode not listed falls to the year groups; BuildTabsAndView only calls this for modes
    // past Type.
    switch (mode) {
    case GroupMode::DueDay: TTodoHandler::FillDueDayGroups(strings, true); break;
    case GroupMode::DueWeekday: TTodoHandler::FillDueWeekdayGroups(strings, TodoFormatSettings(), true); break;
    case GroupMode::DueWeek: TTodoHandler::FillDueWeekGroups(strings, true); break;
    case GroupMode::DueMonth: TTodoHandler::FillDueMonthGroups(strings, true); break;
    default: TTodoHandler::FillDueYearGroups(strings, true); break;
    }
}

void RemoveEmptyDueTabs(const TTodoHandler& handler, TGroupMode mode, TNamedValueList& strings)
{
    // Must switch over the same modes as FillDueTabs so that captions are thinned for the grouping
    // that filled them.
    switch (mode) {
    case GroupMode::DueDay: handler.RemoveEmptyDueDayGroups(strings, true, true); break;
    case GroupMode::DueWeekday: handler.RemoveEmptyDueWeekdayGroups(strings, true, true); break;
    case GroupMode::DueWeek: handler.RemoveEmptyDueWeekGroups(strings, true, true); break;
    case GroupMode::DueMonth: handler.RemoveEmptyDueMonthGroups(strings, true, true); break;
    default: handler.RemoveEmptyDueYearGroups(strings, true, true); break;
    }
}

void AppendDueTabCounts(const TTodoHandler& handler, TGroupMode mode, TNamedValueList& strings)
{
    // Third step for due tabs, after filling and removal, so counts go only to the tabs that
    // remain.
    switch (mode) {
    case GroupMode::DueDay: handler.AppendDueDayCounts(strings, true); break;
    case GroupMode::DueWeekday: handler.AppendDueWeekdayCounts(strings, true); break;
    case GroupMode::DueWeek: handler.AppendDueWeekCounts(strings, true); break;
    case GroupMode::DueMonth: handler.AppendDueMonthCounts(strings, true); break;
    default: handler.AppendDueYearCounts(strings, true); break;
    }
}

// The tabs of one grouping with their counts, then the rows of the first grouped tab.
int BuildTabsAndView(TTodoHandler& handler, TGroupMode mode, const TTodoFilterTest& filter)
{
    TNamedValueList strings;
    QVector<int> images;
    // No tabs in this mode; adding the count keeps both calls feeding the value that DoNotOptimize
    // sees.
    if (mode == GroupMode::None)
        return handler.BuildView(mode, 0, true, true) + handler.Count(true);
    // Relies on the order of GroupMode: modes up to Type group by a lookup, the later ones by due
    // date.
    if (mode <= GroupMode::Type) {
        const int kind = LookupKindOfMode(mode);
        FillLookupTabs(kind, strings, images);
        // Removal before counting, with strings and images passed together so the two lists stay
        // parallel.
        handler.RemoveEmptyGroups(filter, kind, strings, images, true, true);
        handler.AppendGroupCounts(filter, kind, strings, true);
    } else {
        FillDueTabs(mode, strings);
        RemoveEmptyDueTabs(handler, mode, strings);
        AppendDueTabCounts(handler, mode, strings);
    }
    // For lookup tabs, entry 0 is "All", so entry 1 is the first grouped tab, e.g. value 1 when
    // category 1 kept its tab. When only one caption is left, the view falls back to AllGroupID.
    const std::int32_t group = strings.size() > 1 ? strings[1].Value : AllGroupID;
    return handler.BuildView(mode, group, true, true);
}

// The floor: one pass over every task reading one field.
void BM_ScanFloor(benchmark::State& state)
{
    // The handler is cached per task count and shared with the other benchmarks of this process.
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    const auto& tasks = handler.List().Tasks();
    for (auto _ : state) {
        // The result goes to DoNotOptimize so the walk over every task is not dropped.
        benchmark::DoNotOptimize(std::count_if(tasks.begin(), tasks.end(),
                                               [](const auto& task) { return task->StatusID == TodoStatus::OK; }));
    }
}

void BM_TabsAndView(benchmark::State& state)
{
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    // The second argument is a GroupMode from the dense range None to Last.
    const auto mode = static_cast<TGroupMode>(state.range(1));
    // Built once from the default options, outside the timed loop.
    const TTodoFilterTest filter = OptionsFilterTest(TTdAppOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildTabsAndView(handler, mode, filter));
}

// Counts of the category tabs through a filter that tests flags, lookups and dates.
void BM_FilteredCounts(benchmark::State& state)
{
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    TTdAppOptions options;
    // Flag mode NotSet, statuses 2 to 5, category 7 excluded, and due dates from the first one to
    // 30 days before the last.
    options.FilterOn = true;
    options.FilterFlagMode = TdFilterMode::NotSet;
    options.FilterStatus = {2, 3, 4, 5};
    options.FilterCategoryExcl = {7};
    options.FilterDueDates = true;
    options.FilterDueFirst = handler.GetFirstDueDate();
    options.FilterDueLast = handler.GetLastDueDate() - 30;
    const TTodoFilterTest filter = OptionsFilterTest(options);
    for (auto _ : state) {
        // New lists each iteration, so every pass counts into plain captions rather than those the
        // previous pass appended to.
        TNamedValueList strings;
        QVector<int> images;
        FillLookupTabs(TodoLookupKind::Category, strings, images);
        handler.AppendGroupCounts(filter, TodoLookupKind::Category, strings, true);
        // Passing the list's data keeps the counting from being optimised away.
        benchmark::DoNotOptimize(strings.data());
    }
}

} // namespace

BENCHMARK(BM_ScanFloor)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Unit(benchmark::kMillisecond);
// Every task count crossed with each mode from None to Last inclusive.
BENCHMARK(BM_TabsAndView)
    ->ArgsProduct({{TaskDatabaseGenerator::SmallTaskCount, TaskDatabaseGenerator::LargeTaskCount},
                   benchmark::CreateDenseRange(GroupMode::None, GroupMode::Last, 1)})
    ->ArgNames({"tasks", "mode"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilteredCounts)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
