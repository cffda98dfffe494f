// Resident memory of both programs as processes of their own on a private air, after N and
// after 10 N of what they do all day, against the figure after N: Quorrindesk in script mode
// reading barcodes that it sends to a fake handheld, and Quorrinhand receiving connections whose
// patterns it plays. A program that keeps something per barcode, connection or pulse grows by
// it nine times over between the two.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/ProgramsOnAir.h"
#include "bench/Summaries.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeHandheld.h"
#include "tests/support/PeerSocket.h"

namespace {

using namespace quorrin::test;

using bench::ResidentMemory;

// The figures after N and after 10 N, as counters and as the lines printed at the end; the
// growth is shared out over the units (barcodes, pulses) of the last 9 N.
void Report(benchmark::State& state, const std::string& what, long n, const std::string& unit, long unitsOfN,
            const ResidentMemory& afterN, const ResidentMemory& after10N)
{
    const double rssRatio = static_cast<double>(after10N.rssKiB) / static_cast<double>(afterN.rssKiB);
    const double peakRatio = static_cast<double>(after10N.peakKiB) / static_cast<double>(afterN.peakKiB);
    const double bytesEach = static_cast<double>(after10N.rssKiB - afterN.rssKiB) * 1024 / (9.0 * unitsOfN);
    state.counters["rss_N_KiB"] = static_cast<double>(afterN.rssKiB);
    state.counters["rss_10N_KiB"] = static_cast<double>(after10N.rssKiB);
    state.counters["rss_ratio"] = rssRatio;
    state.counters["peak_ratio"] = peakRatio;
    char text[3][200];
    std::snprintf(text[0], sizeof text[0], "after %ld: VmRSS %ld KiB, VmHWM %ld KiB", n, afterN.rssKiB, afterN.peakKiB);
    std::snprintf(text[1], sizeof text[1], "after %ld: VmRSS %ld KiB, VmHWM %ld KiB", 10 * n, after10N.rssKiB,
                  after10N.peakKiB);
    std::snprintf(text[2], sizeof text[2], "against the figures after %ld: VmRSS %.3f, VmHWM %.3f (%+.1f bytes a %s)",
                  n, rssRatio, peakRatio, bytesEach, unit.c_str());
    bench::AddSummary({what, {text[0], text[1], text[2]}});
}

// Waits until the fake handheld has received count patterns, as long as they keep coming.
bool ReceivedAll(FakeHandheld& handheld, std::size_t count)
{
    std::size_t seen = 0;
    for (;;) {
        const std::size_t now = handheld.WaitForPatterns(count).size();
        if (now >= count) {
            return true;
        }
        if (now == seen) {
            return false;
        }
        seen = now;
    }
}

// Types count barcodes at once, as fast as the pipe takes them: what waits to be read must not
// count either; true once all have arrived.
bool TypeBarcodes(ChildProcess& desk, FakeHandheld& handheld, long count)
{
    const std::size_t before = handheld.WaitForPatterns(0).size();
    std::string lines;
    for (long i = 0; i < count; ++i) {
        lines += "1\n";
    }
    desk.WriteInput(lines);
    return ReceivedAll(handheld, before + static_cast<std::size_t>(count));
}

// Every barcode is 1, the product "E": one pattern a barcode, on a connection of its own.
void BM_DeskMemory(benchmark::State& state)
{
    const long barcodes = state.range(0);
    for (auto _ : state) {
        bench::Scratch scratch;
        FakeHandheld handheld(scratch.Air());
        ChildProcess desk({bench::ProgramPath("Quorrindesk")},
                          {"QUORRIN_RADIO_DIR=" + scratch.Air(), "QUORRIN_RADIO_ADDRESS=00D0D0D0D0B1",
                           "QUORRIN_RADIO_NAME=desktop", "QUORRIN_UI=script", "XDG_DATA_HOME=" + scratch.Home()},
                          scratch.File("desk.out"));
        // The greeting first, then N barcodes, then 9 N more.
        if (!ReceivedAll(handheld, 1) || !TypeBarcodes(desk, handheld, barcodes)) {
            state.SkipWithError("the first barcodes did not all arrive");
            return;
        }
        const ResidentMemory afterN = bench::ResidentMemoryOf(desk.Pid());
        if (!TypeBarcodes(desk, handheld, 9 * barcodes)) {
            state.SkipWithError("the later barcodes did not all arrive");
            return;
        }
        const ResidentMemory after10N = bench::ResidentMemoryOf(desk.Pid());
        desk.CloseInput();
        desk.Wait();
        Report(state, "Quorrindesk reading barcodes in script mode", barcodes, "barcode", barcodes, afterN, after10N);
    }
}

// Each connection carries ten S, ten pulses; the server plays the patterns of the connections
// it has taken meanwhile at once, as it always does.
void BM_HandheldMemory(benchmark::State& state)
{
    const long connections = state.range(0);
    const std::string pattern(10, 'S');
    for (auto _ : state) {
        bench::Scratch scratch;
        bench::VibratorLog log(scratch.File("vibrator.log"));
        auto handheld = bench::StartHandheld(scratch, log);
        const std::string channel = bench::WaitForService(scratch, *handheld);
        if (channel.empty()) {
            state.SkipWithError("the handheld's service did not start");
            return;
        }
        // Sends count connections and waits until every pulse so far has ended.
        std::size_t sent = 0;
        auto play = [&](long count) {
            for (long i = 0; i < count; ++i) {
                sent += SendOnce(channel, pattern) ? 1 : 0;
            }
            const std::size_t pulses = sent * pattern.size();
            return log.WaitFor(pulses, true, 60000, 20000) && log.WaitFor(pulses, false, 10000, 20000);
        };
        if (!play(connections)) {
            state.SkipWithError("the first patterns did not all play");
            return;
        }
        const ResidentMemory afterN = bench::ResidentMemoryOf(handheld->Pid());
        if (!play(9 * connections)) {
            state.SkipWithError("the later patterns did not all play");
            return;
        }
        const ResidentMemory after10N = bench::ResidentMemoryOf(handheld->Pid());
        handheld->Signal(SIGTERM);
        handheld->Wait();
        if (sent != static_cast<std::size_t>(10 * connections)) {
            state.SkipWithError("not every connection was sent");
            return;
        }
        Report(state, "Quorrinhand receiving connections of ten pulses each", connections, "pulse",
               connections * static_cast<long>(pattern.size()), afterN, after10N);
    }
}

}  // namespace

BENCHMARK(BM_DeskMemory)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_HandheldMemory)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::RunAndSummarise(argc, argv);
}
