// How far the player overshoots a pattern's nominal length on the real clock: the sleeps are
// lower bounds, and every pulse loads the LED library and calls it twice on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Quorrinhand/VibrationServer.h"
#include "platform/kernel/Kernel.h"

namespace {

// Builds a zeroed job holding its own duplicate of the cancel event; the pattern stays
// zero-terminated because calloc cleared the buffer and only pattern.size() bytes are copied into
// it.
PlaybackJob* NewJob(const std::string& pattern, HANDLE cancel)
{
    auto* job = static_cast<PlaybackJob*>(std::calloc(1, sizeof(PlaybackJob)));
    DuplicateHandle(GetCurrentProcess(), cancel, GetCurrentProcess(), &job->hCancelEvent, 0, FALSE, 0);
    std::memcpy(job->pattern, pattern.data(), pattern.size());
    return job;
}

std::vector<std::string> g_summaries;

void PlayOnRealClock(benchmark::State& state, const std::string& pattern, double nominalMs)
{
    // A manual-reset event that is never signalled, so every pulse plays out its full length.
    HANDLE cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    double measuredMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CVibrationServer::PlayerThreadProc(NewJob(pattern, cancel));
        // Only the last iteration's time is kept, which is enough because each benchmark is
        // registered with one iteration.
        measuredMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    CloseHandle(cancel);
    state.counters["nominal_ms"] = nominalMs;
    state.counters["measured_ms"] = measuredMs;
    state.counters["ratio"] = measuredMs / nominalMs;
    char summary[200];
    std::snprintf(summary, sizeof summary,
                  "%3zu symbols: nominal %.0f ms, played in %.1f ms, ratio %.4f (%.1f ms over, %.2f ms a symbol)",
                  pattern.size(), nominalMs, measuredMs, measuredMs / nominalMs, measuredMs - nominalMs,
                  (measuredMs - nominalMs) / static_cast<double>(pattern.size()));
    // Collected here and printed by main after all runs, so the summaries do not mix into the
    // benchmark table.
    g_summaries.emplace_back(summary);
}

void BM_PlayOk(benchmark::State& state)
{
    // 5000 ms is the nominal length used for PATTERN_OK.
    PlayOnRealClock(state, PATTERN_OK, 5000);
}

// 255 symbols: 51 letters of "SSLP" with a W in place of every eighth letter gap.
std::string LongPattern(double& nominalMs)
{
    std::string pattern;
    nominalMs = 0;
    while (pattern.size() < 255) {
        // Cycles S, S, L, P; the P at indices 31, 63 and so on becomes a W.
        const char symbol = "SSLP"[pattern.size() % 4];
        const bool wordGap = symbol == 'P' && pattern.size() % 32 == 31;
        pattern += wordGap ? 'W' : symbol;
        // Nominal times are S 400, L 800, P 600 and W 1400 ms, so the first four symbols add 2200
        // ms.
        nominalMs += wordGap ? 1400 : symbol == 'S' ? 400 : symbol == 'L' ? 800 : 600;
    }
    return pattern;
}

void BM_Play255Symbols(benchmark::State& state)
{
    double nominalMs = 0;
    const std::string pattern = LongPattern(nominalMs);
    PlayOnRealClock(state, pattern, nominalMs);
}

}  // namespace

// One iteration each, because a single play of the long pattern takes well over a minute of real
// time.
BENCHMARK(BM_PlayOk)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Play255Symbols)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const std::string& summary : g_summaries) {
        std::printf("%s\n", summary.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
