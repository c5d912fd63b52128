#include "library/core/TextHelpers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <limits>

namespace {

// Short and long numbers alike: IDs, counts and the extremes.
constexpr std::array<std::int32_t, 8> Values = {
    0, 7, -42, 1234, 65535, 1000000, std::numeric_limits<std::int32_t>::min(),
    std::numeric_limits<std::int32_t>::max()};

void BM_QStringNumber(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::int32_t value : Values)
            benchmark::DoNotOptimize(QString::number(value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values.size()));
}

void BM_FastIntToStr(benchmark::State& state)
{
    for (auto _ : state) {
        for (std::int32_t value : Values)
            benchmark::DoNotOptimize(FastIntToStr(value));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Values.size()));
}

} // namespace

// The baseline first, so the two lines of one run read as a ratio.
BENCHMARK(BM_QStringNumber);
BENCHMARK(BM_FastIntToStr);

BENCHMARK_MAIN();
