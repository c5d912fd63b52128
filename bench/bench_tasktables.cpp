// Loading the task table against a plain SQLite scan of the same rows and
// columns (the floor), and the time of single-row writes.
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/NexusDbHandler.h"
#include "data/TodoHandler.h"

#include <QDir>

#include <SQLiteCpp/SQLiteCpp.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Every row and every column, touched through SQLite's own accessors only:
// no conversion to the program's types, no allocation per row.
double PlainScanSeconds(SQLite::Database& db)
{
    const auto start = Clock::now();
    // Selecting every column and ordering by sort index, then ID, makes the scan read the same
    // rows and columns as a load, in a fixed order even where sort indexes repeat.
    SQLite::Statement rows(db, "SELECT * FROM Todos ORDER BY nTdoSortIndex, nTdoID");
    std::int64_t sum = 0;
    while (rows.executeStep()) {
        for (int column = 0; column < rows.getColumnCount(); ++column) {
            const SQLite::Column value = rows.getColumn(column);
            // Integers are summed and any other value is read as text with its byte count added,
            // so each column's read feeds sum or DoNotOptimize and cannot be dropped.
            if (value.isInteger()) {
                sum += value.getInt();
            } else {
                benchmark::DoNotOptimize(value.getText());
                sum += value.getBytes();
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    return Seconds(Clock::now() - start);
}

// Opens the file the generator made for this task count, read only, so the floor scan never writes
// to the database the loads use.
SQLite::Database OpenReadOnly(int taskCount)
{
    const QString file = QDir(TaskDatabaseGenerator::Folder(taskCount)).filePath(QLatin1String(DbFile::Database));
    return SQLite::Database(QFile::encodeName(file).toStdString(), SQLite::OPEN_READONLY);
}

void BM_PlainScan(benchmark::State& state)
{
    const int taskCount = static_cast<int>(state.range(0));
    SQLite::Database db = OpenReadOnly(taskCount);
    for (auto _ : state)
        state.SetIterationTime(PlainScanSeconds(db));
    // Items are iterations times taskCount, so the report gives tasks scanned per second.
    state.SetItemsProcessed(state.iterations() * taskCount);
}

void BM_LoadAll(benchmark::State& state)
{
    const int taskCount = static_cast<int>(state.range(0));
    TNexusDbHandler& db = TaskDatabaseGenerator::Database(taskCount);
    SQLite::Database floorDb = OpenReadOnly(taskCount);
    double loadSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        // A fresh handler each iteration makes LoadAll start from an empty list; building it
        // happens before the clock starts.
        auto handler = std::make_unique<TTodoHandler>(db);
        const auto start = Clock::now();
        handler->LoadAll();
        const double seconds = Seconds(Clock::now() - start);
        state.SetIterationTime(seconds);
        loadSeconds += seconds;
        benchmark::DoNotOptimize(handler->List().Count());
        // The floor is measured between loads, so both see the same cache state.
        floorSeconds += PlainScanSeconds(floorDb);
    }
    state.SetItemsProcessed(state.iterations() * taskCount);
    // The ratio of the summed times, e.g. 30 ms of loads against 10 ms of scans gives 3.
    state.counters["x_plain_scan"] = loadSeconds / floorSeconds;
}

// Times single calls one by one and reports their median and 99th percentile.
template <typename Write>
void TimeSingleWrites(benchmark::State& state, Write write)
{
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = Clock::now();
        write();
        const double seconds = Seconds(Clock::now() - start);
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
    }
    // Sorting lets a share pick a rank: with 500 samples, 0.5 gives index 250 and 0.99 index 495;
    // with one sample both give index 0 through the cap at size() - 1.
    std::sort(samples.begin(), samples.end());
    const auto at = [&samples](double share) {
        return samples[std::min(samples.size() - 1, static_cast<std::size_t>(share * static_cast<double>(samples.size())))];
    };
    state.counters["median_ms"] = at(0.5) * 1e3;
    state.counters["p99_ms"] = at(0.99) * 1e3;
}

TTodo& TaskInTheMiddle(TTodoHandler& handler)
{
    return *handler.GetTodo(handler.List().Count() / 2);
}

void BM_DbUpdate(benchmark::State& state)
{
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    // The same task is written in every iteration, through the reference taken once here.
    TTodo& task = TaskInTheMiddle(handler);
    TimeSingleWrites(state, [&] {
        // Cycles the priority through 1 to 5 (5 becomes 1, 3 becomes 4), so every write stores a
        // changed value.
        task.PriorityID = task.PriorityID % 5 + 1;
        handler.DbUpdate(task);
    });
}

void BM_DbUpdateStatus(benchmark::State& state)
{
    TTodoHandler& handler = TaskDatabaseGenerator::LoadedHandler(static_cast<int>(state.range(0)));
    TTodo& task = TaskInTheMiddle(handler);
    TimeSingleWrites(state, [&] {
        // Toggles between OK and Open, so every status write changes the row.
        task.SetStatus(task.IsOK() ? TodoStatus::Open : TodoStatus::OK);
        handler.DbUpdateStatus(task);
    });
}

} // namespace

// The floor first, so the two lines read as a ratio; x_plain_scan gives it directly.
BENCHMARK(BM_PlainScan)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAll)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A fixed 500 iterations give TimeSingleWrites enough samples for a 99th percentile, at index 495.
BENCHMARK(BM_DbUpdate)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DbUpdateStatus)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->Iterations(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
