// Loading and saving a settings file of about 10 MB (every setting plus a
// large section the program does not know) against one parse of that file
// (the floor): every read goes to the disk, so loading must not parse the
// file again for each of its few hundred reads - neither when it was saved
// at the last exit nor when it was written just now, as at a start right
// after another one ended.
#include "data/AppOptions.h"
#include "library/core/ExtendedIniFile.h"

#include <QDateTime>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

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

} // namespace

// The floor first, so the lines of one run read as ratios.
BENCHMARK(BM_ParseOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromIni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromIniJustWritten)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadsOfAFileWrittenJustNow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToIni)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
