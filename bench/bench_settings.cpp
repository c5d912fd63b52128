// Loading and saving a settings file of about 10 MB (every setting plus a
// large section the program does not know) against one parse of that file
// (the floor): every read goes to the disk, so loading must not parse the
// file again for each of its few hundred reads - neither when it was saved
// at the last exit nor when it was written just now, as at a start right
// after another one ended.
//
// Loading and saving a file whose [General] section holds many keys the
// program does not know (a damaged or hand-made file), at 20,000 such keys
// against 1,000 in the same iteration: the cost grows with the file, so the
// ratio stays near the ratio of the sizes.
#include "data/AppOptions.h"
#include "library/core/ExtendedIniFile.h"

#include <QDateTime>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr int ForeignKeys = 200000;

class TLargeSettingsFile {
public:
    TLargeSettingsFile()
    {
        TTdAppOptionsHandler options(FileName(), Context());
        options.SaveToIni(10, 10, 600, 800);
        QFile file(FileName());
        file.open(QIODevice::Append);
        file.write("\n[Foreign]\n");
        for (int key = 0; key < ForeignKeys; ++key)
            file.write(QStringLiteral("Key%1=a value that another program left in this file\n").arg(key).toUtf8());
    }

    QString FileName() const { return m_folder.filePath(QStringLiteral("orvex.ini")); }
    // A file changed just now is parsed at every read; one saved at the last
    // exit is not.
    void SavedAnHourAgo() const
    {
        QFile file(FileName());
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    // Just now, as a start right after the last exit finds it.
    void SavedJustNow() const
    {
        QFile file(FileName());
        file.open(QIODevice::ReadWrite);
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    static TTdOptionsContext Context() { return {QSize(1920, 1080), QStringLiteral("/tmp/documents/")}; }

private:
    QTemporaryDir m_folder;
};

const TLargeSettingsFile& LargeFile()
{
    static const TLargeSettingsFile file;
    return file;
}

void BM_ParseOnce(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LargeFile().SavedAnHourAgo();
        state.ResumeTiming();
        const TExtendedIniFile ini(LargeFile().FileName());
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("General"), QStringLiteral("Left"), QString()));
    }
}

void BM_LoadFromIni(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LargeFile().SavedAnHourAgo(); // as at a start: the last load wrote it back just now
        state.ResumeTiming();
        TTdAppOptionsHandler options(LargeFile().FileName(), TLargeSettingsFile::Context());
        options.LoadFromIni(true);
        benchmark::DoNotOptimize(options.Options.Left);
    }
}

void BM_LoadFromIniJustWritten(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        LargeFile().SavedJustNow();
        state.ResumeTiming();
        TTdAppOptionsHandler options(LargeFile().FileName(), TLargeSettingsFile::Context());
        options.LoadFromIni(true);
        benchmark::DoNotOptimize(options.Options.Left);
    }
}

// As many reads as a load makes, of a file written just now; "parses" counts
// how often the file was parsed for them, the one at creation included.
void BM_ReadsOfAFileWrittenJustNow(benchmark::State& state)
{
    constexpr int Reads = 300;
    int parses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LargeFile().SavedJustNow();
        state.ResumeTiming();
        const TExtendedIniFile ini(LargeFile().FileName());
        for (int read = 0; read < Reads; ++read)
            benchmark::DoNotOptimize(ini.ReadInteger(QStringLiteral("General"), QStringLiteral("Left"), -1));
        parses = ini.ParseCount();
    }
    state.counters["parses"] = parses;
}

void BM_SaveToIni(benchmark::State& state)
{
    TTdAppOptionsHandler options(LargeFile().FileName(), TLargeSettingsFile::Context());
    options.LoadFromIni(true);
    for (auto _ : state)
        options.SaveToIni(10, 10, 600, 800);
}

// A settings file whose [General] section holds only keys the program does
// not know, saved an hour ago as at a start.
class TUnknownKeysFile {
public:
    explicit TUnknownKeysFile(int keys) : m_keys(keys) { Rewrite(); }

    QString FileName() const { return m_folder.filePath(QStringLiteral("orvex.ini")); }

    void Rewrite() const
    {
        QFile file(FileName());
        file.open(QIODevice::WriteOnly);
        file.write("[General]\n");
        for (int key = 0; key < m_keys; ++key)
            file.write(QStringLiteral("Unknown%1=%1\n").arg(key).toUtf8());
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }

private:
    QTemporaryDir m_folder;
    int m_keys;
};

constexpr int FewUnknownKeys = 1000;
constexpr int ManyUnknownKeys = 20000;

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs step on the file with few unknown keys and on the one with many, and
// reports the times of both and their ratio.
void CompareUnknownKeyCounts(benchmark::State& state, const std::function<void(const TUnknownKeysFile&)>& step)
{
    const TUnknownKeysFile few(FewUnknownKeys), many(ManyUnknownKeys);
    double fewSeconds = 0;
    double manySeconds = 0;
    for (auto _ : state) {
        fewSeconds += SecondsOf([&] { step(few); });
        manySeconds += SecondsOf([&] { step(many); });
        state.PauseTiming();
        few.Rewrite();
        many.Rewrite();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["few_ms"] = fewSeconds / iterations * 1e3;
    state.counters["many_ms"] = manySeconds / iterations * 1e3;
    state.counters["x_few"] = manySeconds / fewSeconds;
}

void BM_LoadWithUnknownKeys(benchmark::State& state)
{
    CompareUnknownKeyCounts(state, [](const TUnknownKeysFile& file) {
        TTdAppOptionsHandler options(file.FileName(), TLargeSettingsFile::Context());
        options.LoadFromIni(true);
        benchmark::DoNotOptimize(options.Options.Left);
    });
}

// Every setting is new to the file, so each write adds a key.
void BM_SaveWithUnknownKeys(benchmark::State& state)
{
    CompareUnknownKeyCounts(state, [](const TUnknownKeysFile& file) {
        TTdAppOptionsHandler options(file.FileName(), TLargeSettingsFile::Context());
        options.SaveToIni(10, 10, 600, 800);
    });
}

} // namespace

// The floor first, so the lines of one run read as ratios.
BENCHMARK(BM_ParseOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromIniJustWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadsOfAFileWrittenJustNow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWithUnknownKeys)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWithUnknownKeys)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
