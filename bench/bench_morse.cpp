// Throughput of the Morse encoder in characters per second, beside a bounded copy of the same
// text as the reference.
#include <benchmark/benchmark.h>

#include <string>

#include "Quorrindesk/MorseEncoder.h"
#include "platform/text/WideText.h"

namespace {

// 51 characters: the longest product name that always fits a pattern.
const std::u16string kProductName = u"MILCH 1,5% FETTARM VOLLMILCH ULTRAHOCH ERHITZT 1 LI";

void BM_EncodeMorse(benchmark::State& state)
{
    WCHAR pattern[PATTERN_BUFFER_SIZE];
    for (auto _ : state) {
        quorrindesk::EncodeMorse(kProductName.c_str(), pattern);
        benchmark::DoNotOptimize(pattern);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kProductName.size()));
}

void BM_ReferenceCopy(benchmark::State& state)
{
    WCHAR copy[PATTERN_BUFFER_SIZE];
    for (auto _ : state) {
        StringCchCopyW(copy, PATTERN_BUFFER_SIZE, kProductName.c_str());
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kProductName.size()));
}

}  // namespace

BENCHMARK(BM_EncodeMorse);
BENCHMARK(BM_ReferenceCopy);
BENCHMARK_MAIN();
