// Delivery on the real clock, with both programs as processes of their own on a private air:
// - the time from Enter in Quorrindesk to the vibrator switching on in Quorrinhand, over a
//   hundred barcodes of the product "E" (one short pulse each), against the accept thread's
//   poll period of 50 ms;
// - a thousand connections from ten peers at once against one Quorrinhand, against a thousand
//   poll periods, the least that one accept thread taking one connection a poll can need.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/ProgramsOnAir.h"
#include "bench/Summaries.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PeerSocket.h"

namespace {

using namespace quorrin::test;

using bench::NowMs;
using bench::ProgramPath;
using bench::Scratch;
using bench::VibratorLog;

constexpr double kAcceptPollMs = 50;

// Where the handheld's log times start on this process's clock. "Test vibrator" switches the
// vibrator on as soon as its click has been read: a click written at w, seen in the log at s with
// the log time t, puts the handheld's start between w - t and s - t. The closest of a few clicks
// bound it; the log's rounding to 0.1 ms widens the bounds by half of that on either side.
struct LogOrigin {
    double earliest = -1e300;
    double latest = 1e300;
    double Middle() const { return (earliest + latest) / 2; }
    double Uncertainty() const { return (latest - earliest) / 2; }
};

std::optional<LogOrigin> FindLogOrigin(ChildProcess& handheld, const VibratorLog& log, int clicks)
{
    LogOrigin origin;
    for (int click = 0; click < clicks; ++click) {
        const std::size_t before = log.Times(true).size();
        const double written = NowMs();
        handheld.WriteInput("\\click 1006\n");
        const auto seen = log.WaitFor(before + 1, true, 10000, 100);
        if (!seen || !log.WaitFor(before + 1, false)) {
            return std::nullopt;
        }
        const double logged = log.Times(true)[before];
        origin.earliest = std::max(origin.earliest, written - logged - 0.05);
        origin.latest = std::min(origin.latest, *seen - logged + 0.05);
    }
    return origin;
}

double Percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Enter to vibration for barcodes typed one after another: each is typed once the pulse of the one
// before has ended, after a random pause of up to one poll period, so that the Enters fall on every
// phase of the accept thread's polls.
void BM_EnterToVibration(benchmark::State& state)
{
    const auto barcodes = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        Scratch scratch;
        VibratorLog log(scratch.File("vibrator.log"));
        auto handheld = bench::StartHandheld(scratch, log);
        if (bench::WaitForService(scratch, *handheld).empty()) {
            state.SkipWithError("the handheld's service did not start");
            return;
        }
        constexpr int kClicks = 5;
        const auto origin = FindLogOrigin(*handheld, log, kClicks);
        if (!origin) {
            state.SkipWithError("\"Test vibrator\" did not show in the log");
            return;
        }
        ChildProcess desk({ProgramPath("Quorrindesk")},
                          {"QUORRIN_RADIO_DIR=" + scratch.Air(), "QUORRIN_RADIO_ADDRESS=00D0D0D0D0B1",
                           "QUORRIN_RADIO_NAME=desktop", "QUORRIN_UI=script", "XDG_DATA_HOME=" + scratch.Home()},
                          scratch.File("desk.out"));
        // The greeting OK: six pulses, then its last rest of 200 ms.
        const std::size_t greeted = kClicks + 6;
        if (!log.WaitFor(greeted, false)) {
            state.SkipWithError("the desktop's OK did not play");
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

        std::mt19937 random(42);
        std::uniform_real_distribution<double> pause(0, kAcceptPollMs);
        std::vector<double> latencies;
        for (std::size_t i = 0; i < barcodes; ++i) {
            std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause(random)));
            const double entered = NowMs();
            desk.WriteInput("1\n");
            if (!log.WaitFor(greeted + i + 1, true) || !log.WaitFor(greeted + i + 1, false)) {
                state.SkipWithError("a barcode's pattern did not play");
                return;
            }
            latencies.push_back(origin->Middle() + log.Times(true)[greeted + i] - entered);
        }
        desk.CloseInput();
        desk.Wait();
        handheld->Signal(SIGTERM);
        handheld->Wait();

        const double median = Median(latencies);
        const double p99 = Percentile(latencies, 0.99);
        const auto [least, most] = std::minmax_element(latencies.begin(), latencies.end());
        state.counters["median_ms"] = median;
        state.counters["p99_ms"] = p99;
        state.counters["median_per_poll"] = median / kAcceptPollMs;
        state.counters["p99_per_poll"] = p99 / kAcceptPollMs;
        char text[3][200];
        std::snprintf(text[0], sizeof text[0],
                      "%zu barcodes: median %.1f ms, 99th percentile %.1f ms (least %.1f, most %.1f)", barcodes, median,
                      p99, *least, *most);
        std::snprintf(text[1], sizeof text[1], "against the accept poll of %.0f ms: median %.2f, 99th percentile %.2f",
                      kAcceptPollMs, median / kAcceptPollMs, p99 / kAcceptPollMs);
        std::snprintf(text[2], sizeof text[2],
                      "the handheld's log clock placed to within +-%.2f ms by %d clicks of \"Test vibrator\"",
                      origin->Uncertainty(), kClicks);
        bench::AddSummary({"Enter in Quorrindesk to vibrator on in Quorrinhand", {text[0], text[1], text[2]}});
    }
}

// Every connection carries "S": one pulse, so the log's switchings on count the patterns played.
void BM_ThousandConnections(benchmark::State& state)
{
    constexpr std::size_t kPeers = 10;
    constexpr std::size_t kEach = 100;
    constexpr std::size_t kConnections = kPeers * kEach;
    for (auto _ : state) {
        Scratch scratch;
        VibratorLog log(scratch.File("vibrator.log"));
        auto handheld = bench::StartHandheld(scratch, log);
        const std::string channel = bench::WaitForService(scratch, *handheld);
        if (channel.empty()) {
            state.SkipWithError("the handheld's service did not start");
            return;
        }
        const double start = NowMs();
        const std::size_t sent = SendFromPeersAtOnce(channel, "S", kPeers, kEach);
        const auto played = log.WaitFor(kConnections, true, 120000);
        const bool allEnded = log.WaitFor(kConnections, false, 5000).has_value();
        handheld->Signal(SIGTERM);
        handheld->Wait();
        if (!played || !allEnded) {
            state.SkipWithError("not every connection was played");
            return;
        }
        const double seconds = (*played - start) / 1000;
        const double least = kConnections * kAcceptPollMs / 1000;
        state.counters["connections_sent"] = static_cast<double>(sent);
        state.counters["patterns_played"] = static_cast<double>(log.Times(true).size());
        state.counters["seconds"] = seconds;
        state.counters["per_poll_periods"] = seconds / least;
        char text[2][200];
        std::snprintf(text[0], sizeof text[0],
                      "%zu connections from %zu peers: %zu sent, %zu played, in %.2f s (%.1f a second)", kConnections,
                      kPeers, sent, log.Times(true).size(), seconds, kConnections / seconds);
        std::snprintf(text[1], sizeof text[1], "against %zu accept polls of %.0f ms (%.1f s): %.3f", kConnections,
                      kAcceptPollMs, least, seconds / least);
        bench::AddSummary({"A thousand connections against one Quorrinhand", {text[0], text[1]}});
    }
}

}  // namespace

BENCHMARK(BM_EnterToVibration)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ThousandConnections)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::RunAndSummarise(argc, argv);
}
