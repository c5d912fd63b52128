// The timer's template pass on a large table where nothing is due: it runs
// every 20 seconds, so its cost when there is no work is what users feel.
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/TodoHandler.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// The floor: one walk over every task reading its flags, which any pass must do.
void BM_FlagScanFloor(benchmark::State& state)
{
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    const auto& tasks = handler.List().Tasks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            std::count_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->GetIsTemplate(); }));
    }
}

void BM_TemplatePassNothingDue(benchmark::State& state)
{
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A pass that makes an instance would change the shared table and measure something else.
        if (handler.CreateDueTemplateInstances() != 0) {
            state.SkipWithError("the generated templates were due");
            break;
        }
    }
}

} // namespace

// The floor first, so the lines of one size read as a ratio.
BENCHMARK(BM_FlagScanFloor)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplatePassNothingDue)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
