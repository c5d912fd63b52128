// Archiving every finished task tree of a table in which half the tasks are
// finished. The time per task moved is reported for a small and a large
// table: it stays about the same when the work grows with the tasks moved,
// and grows with the table when each move searches the whole list.
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

void SetSubtreeStatus(TTodo& task, std::int32_t status)
{
    task.SetStatus(status);
    for (TTodo* child : task.Children)
        SetSubtreeStatus(*child, status);
}

// A copy of the generated table, loaded, with every other top-level tree
// finished and the rest left open, so about half the tasks can be archived.
struct TArchiveScene {
    explicit TArchiveScene(int taskCount)
    {
        TaskDatabaseGenerator::Database(taskCount).CopyDatabaseTo(
            QDir(Dir.path()).filePath(QLatin1String(DbFile::Database)));
        Db = std::make_unique<TNexusDbHandler>(Dir.path());
        Live = std::make_unique<TTodoHandler>(*Db);
        Live->LoadAll();
        TArchiveHandler(*Db).LoadAll();
        bool finish = true;
        for (const auto& task : Live->List().Tasks()) {
            if (task->ParentID != 0)
                continue;
            SetSubtreeStatus(*task, finish ? TodoStatus::OK : TodoStatus::Open);
            finish = !finish;
        }
    }

    QTemporaryDir Dir;
    std::unique_ptr<TNexusDbHandler> Db;
    std::unique_ptr<TTodoHandler> Live;
};

void BM_ArchiveAllCompleted(benchmark::State& state)
{
    const int taskCount = static_cast<int>(state.range(0));
    double seconds = 0;
    int moved = 0;
    for (auto _ : state) {
        // Only the archive itself is measured: the copy and load before it, and
        // the removal of the copy after it, are not.
        TArchiveScene scene(taskCount);
        const auto start = Clock::now();
        const int count = scene.Live->ArchiveAllCompleted();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
        moved += count;
    }
    state.counters["tasks_moved"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
    state.counters["us_per_task_moved"] = seconds * 1e6 / moved;
}

} // namespace

BENCHMARK(BM_ArchiveAllCompleted)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
