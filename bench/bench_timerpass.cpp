// The timer pass that runs every 20 seconds, on an installation of generated
// tasks where nothing is due: what an idle program costs, with the live tasks
// shown and with the archive shown. Each pass is measured against the floor
// of any pass in the same iteration, one walk over the live tasks reading
// their flags (floor_ms, x_floor); cpu_ms is the processor time the pass
// took. A last benchmark lets the program idle for a minute with its timer
// running. TZ is unset, as users run the program: the local time then
// follows the system's time-zone file.
#include "bench/support/Installation.h"
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/TodoAppHandler.h"
#include "data/TodoAppHost.h"
#include "data/TodoHandler.h"
#include "library/core/Folders.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

using WallClock = std::chrono::steady_clock;

double Seconds(WallClock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

double CpuSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The windows as the pass meets them: the user answers every reminder with
// "OK, I've got it" (in memory; the benchmark writes nothing), and counts
// what the pass asked for.
class TAnsweringHost : public ITodoAppHost {
public:
    int Reminders = 0;
    int TreeRefreshes = 0;
    QString Error;

    void SetSplashStatus(const QString&) override {}
    void BackupFailureMsg(const QString& message) override { Error = message; }
    void DatabaseFolderMsg(const QString&) override {}
    void RefreshTree() override { ++TreeRefreshes; }
    void ShowReminder(TTodoHandler&, TTodo& todo, std::int32_t) override
    {
        ++Reminders;
        todo.SetReminderActivated(false);
        todo.SetReminderAccepted(true);
    }
    void HandleError(const std::exception& error) override { Error = QString::fromUtf8(error.what()); }
    std::optional<QRect> MainWindowBounds() const override { return std::nullopt; }
    int AddFileIcon(const QString&) override { return -1; }
    bool HasSpeechVoice() const override { return false; }
    QSize PrimaryScreenSize() const override { return {1280, 1024}; }
    QString ProgramFolder() const override { return m_root.filePath(QStringLiteral("program")); }

private:
    QTemporaryDir m_root;
};

// A started application object on a copy of the generated database of
// taskCount tasks, reminders on, its timer stopped so that only the
// measured passes run. The first pass has raised the generated reminders
// that were due, and the user has answered them.
class TBenchApp {
public:
    explicit TBenchApp(int taskCount)
        : m_installation(taskCount, [](TTdAppOptions& options) { options.UseDTReminder = true; })
    {
        m_app = TTodoAppHandler::Create(m_host, TTodoAppServices::Standard());
        m_app->FTimer->stop();
        m_app->TimerTick();
        m_host.Reminders = 0;
    }
    TBenchApp(const TBenchApp&) = delete;
    TBenchApp& operator=(const TBenchApp&) = delete;

    TTodoAppHandler& App() const { return *m_app; }

    // Fails when the measured passes did any work or met an error.
    void RequireIdlePasses() const
    {
        if (!m_host.Error.isEmpty())
            throw std::runtime_error("the pass failed: " + m_host.Error.toStdString());
        if (m_host.Reminders != 0 || m_host.TreeRefreshes != 0)
            throw std::runtime_error("something was due in a measured pass");
    }

private:
    Installation::TTemporaryInstallation m_installation;
    TAnsweringHost m_host;
    std::unique_ptr<TTodoAppHandler> m_app;
};

double FloorSeconds(int taskCount)
{
    const auto& tasks = TaskDatabaseGenerator::LoadedHandler(taskCount).List().Tasks();
    const auto start = WallClock::now();
    benchmark::DoNotOptimize(
        std::count_if(tasks.begin(), tasks.end(), [](const auto& task) { return task->GetIsTemplate(); }));
    return Seconds(WallClock::now() - start);
}

void MeasurePasses(benchmark::State& state, bool archiveShown)
{
    const int taskCount = static_cast<int>(state.range(0));
    double passSeconds = 0;
    double cpuSeconds = 0;
    double floorSeconds = 0;
    try {
        TBenchApp bench(taskCount);
        if (archiveShown)
            bench.App().SwitchArchiveView(true);
        for (auto _ : state) {
            const double cpuStart = CpuSeconds();
            const auto start = WallClock::now();
            bench.App().TimerTick();
            const double seconds = Seconds(WallClock::now() - start);
            cpuSeconds += CpuSeconds() - cpuStart;
            state.SetIterationTime(seconds);
            passSeconds += seconds;
            floorSeconds += FloorSeconds(taskCount);
        }
        bench.RequireIdlePasses();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuSeconds / iterations * 1e3;
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["x_floor"] = passSeconds / floorSeconds;
}

void BM_TimerPassLiveShown(benchmark::State& state)
{
    MeasurePasses(state, false);
}

void BM_TimerPassArchiveShown(benchmark::State& state)
{
    MeasurePasses(state, true);
}

// A minute of the idle program with its timer running as at start: the
// processor time of that minute (the measured time, cpu_ms) and per pass.
void BM_IdleMinute(benchmark::State& state)
{
    constexpr int MinuteMs = 60000;
    double cpuSeconds = 0;
    int passes = 0;
    try {
        TBenchApp bench(static_cast<int>(state.range(0)));
        QTimer& timer = *bench.App().FTimer;
        QObject::connect(&timer, &QTimer::timeout, [&passes] { ++passes; });
        for (auto _ : state) {
            timer.start();
            QEventLoop idle;
            // Just past the minute, so that the pass at its end is counted.
            QTimer::singleShot(MinuteMs + TTodoAppHandler::TimerInterval / 10, &idle, &QEventLoop::quit);
            const double cpuStart = CpuSeconds();
            idle.exec();
            const double seconds = CpuSeconds() - cpuStart;
            timer.stop();
            state.SetIterationTime(seconds);
            cpuSeconds += seconds;
        }
        bench.RequireIdlePasses();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpuSeconds / iterations * 1e3;
    state.counters["passes"] = passes / iterations;
    state.counters["cpu_ms_per_pass"] = passes > 0 ? cpuSeconds / passes * 1e3 : 0;
}

} // namespace

BENCHMARK(BM_TimerPassLiveShown)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->ArgName("tasks")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimerPassArchiveShown)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->ArgName("tasks")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_IdleMinute)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->ArgName("tasks")
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // As users run it: the local time then comes from the system's time-zone file.
    qunsetenv("TZ");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
