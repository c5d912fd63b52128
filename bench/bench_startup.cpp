// The whole program from its launch to the first painted task tree, on a
// generated database, against the same launch on a database without tasks
// (empty_ms, x_empty), both measured in every iteration. The program is the
// "vantrel" built beside the benchmarks (or the one VANTREL_PROGRAM names);
// it runs off screen with VANTREL_EXIT_AFTER_FIRST_PAINT=1, which makes it
// print a line at the first paint of its tree and quit. Each launch gets a
// home folder of its own whose documents and settings folders hold the
// database and a settings file past the first start and the conversion of
// old data, without automatic backup. exit_ms is the time until the process
// has ended, shutting down included. resident_kb is the program's resident
// memory at its first paint, empty_kb the same on the empty database, and
// kb_per_task the difference shared out over the generated tasks.
#include "bench/support/Installation.h"
#include "bench/support/TaskDatabaseGenerator.h"
#include "data/TodoAppHandler.h"
#include "mainwindow/FirstPaintExit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LaunchTimeoutMs = 60000;

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

QString ProgramPath()
{
    const QString given = qEnvironmentVariable("VANTREL_PROGRAM");
    return given.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../vantrel"))
                           : given;
}

// A home folder holding an installation on taskCount generated tasks, and
// the environment that points the program at it.
class THome {
public:
    explicit THome(int taskCount)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        const QDir home(m_dir.path());
        const QString config = home.filePath(QStringLiteral(".config"));
        const QString documents = home.filePath(QStringLiteral("Documents/Vantrel/"));
        Installation::WriteDatabase(taskCount, documents);
        Installation::WriteSettings(config + QStringLiteral("/Dunmoor/Vantrel/") + QLatin1String(SettingsFileName),
                                    documents);
        // The single-instance socket wants a private runtime folder.
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        home.mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), m_dir.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral(".cache")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Titles sort by a real collation, as on a user's desktop, not by the C locale's code points.
        m_environment.remove(QStringLiteral("LC_ALL"));
        m_environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        m_environment.insert(QLatin1String(ExitAfterFirstPaintVariable), QStringLiteral("1"));
    }

    const QProcessEnvironment& Environment() const { return m_environment; }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
};

struct TLaunch {
    double FirstPaintSeconds = 0;
    double ExitSeconds = 0;
    double ResidentKilobytes = 0;
};

// The number after the prefix on its line of the output; fails when there is none.
double ValueAfter(const QByteArray& output, const char* prefix)
{
    const qsizetype start = output.indexOf(prefix);
    const qsizetype end = output.indexOf('\n', start);
    bool ok = false;
    const double value =
        start < 0 || end < 0 ? 0 : output.mid(start + qsizetype(qstrlen(prefix)), end - start - qsizetype(qstrlen(prefix))).toDouble(&ok);
    if (!ok || value < 0)
        throw std::runtime_error(std::string("the program did not report ") + prefix);
    return value;
}

// Starts the program on the home folder and waits for its first tree paint
// and for its end.
TLaunch Launch(const THome& home)
{
    QProcess process;
    process.setProcessEnvironment(home.Environment());
    process.setProgram(ProgramPath());
    const auto start = Clock::now();
    process.start();
    if (!process.waitForStarted(LaunchTimeoutMs))
        throw std::runtime_error("cannot start " + ProgramPath().toStdString());

    TLaunch launch;
    QByteArray output;
    while (!output.contains(FirstTreePaintLine)) {
        if (!process.waitForReadyRead(LaunchTimeoutMs))
            throw std::runtime_error("no tree was painted: " + process.readAllStandardError().toStdString());
        output += process.readAllStandardOutput();
    }
    launch.FirstPaintSeconds = Seconds(Clock::now() - start);
    if (!process.waitForFinished(LaunchTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error("the program did not end cleanly: " + process.readAllStandardError().toStdString());
    launch.ExitSeconds = Seconds(Clock::now() - start);
    output += process.readAllStandardOutput();
    launch.ResidentKilobytes = ValueAfter(output, ResidentMemoryPrefix);
    return launch;
}

THome& HomeWith(int taskCount)
{
    static std::map<int, std::unique_ptr<THome>> homes;
    std::unique_ptr<THome>& home = homes[taskCount];
    if (!home)
        home = std::make_unique<THome>(taskCount);
    return *home;
}

void BM_StartUp(benchmark::State& state)
{
    double firstPaint = 0;
    double exit = 0;
    double emptyFirstPaint = 0;
    double resident = 0;
    double emptyResident = 0;
    const int taskCount = static_cast<int>(state.range(0));
    try {
        const THome& generated = HomeWith(taskCount);
        const THome& empty = HomeWith(0);
        // One launch of each before measuring, so both find their files in the page cache.
        Launch(generated);
        Launch(empty);
        for (auto _ : state) {
            const TLaunch launch = Launch(generated);
            state.SetIterationTime(launch.FirstPaintSeconds);
            firstPaint += launch.FirstPaintSeconds;
            exit += launch.ExitSeconds;
            resident += launch.ResidentKilobytes;
            const TLaunch emptyLaunch = Launch(empty);
            emptyFirstPaint += emptyLaunch.FirstPaintSeconds;
            emptyResident += emptyLaunch.ResidentKilobytes;
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["exit_ms"] = exit / iterations * 1e3;
    state.counters["empty_ms"] = emptyFirstPaint / iterations * 1e3;
    state.counters["x_empty"] = firstPaint / emptyFirstPaint;
    state.counters["resident_kb"] = resident / iterations;
    state.counters["empty_kb"] = emptyResident / iterations;
    state.counters["kb_per_task"] = (resident - emptyResident) / iterations / taskCount;
}

} // namespace

BENCHMARK(BM_StartUp)
    ->Arg(TaskDatabaseGenerator::SmallTaskCount)
    ->Arg(TaskDatabaseGenerator::LargeTaskCount)
    ->ArgName("tasks")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
