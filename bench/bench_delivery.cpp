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
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/RadioPeer.h"
#include "tests/support/PeerSocket.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;
using platform::testing::AirAddressText;

constexpr double kAcceptPollMs = 50;
constexpr ULONGLONG kHandheld = 0x00C0FFEE00B1;

const SteadyClock::time_point kEpoch = SteadyClock::now();

// Milliseconds on this process's clock.
double NowMs()
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - kEpoch).count();
}

// The programs of this build tree: build/<preset>/bench/.. holds Quorrinhand/ and Quorrindesk/.
std::string ProgramPath(const std::string& name)
{
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name / name).string();
}

struct LogSwitch {
    double ms;  // since the handheld started, on its clock
    bool on;
};

class VibratorLog {
public:
    explicit VibratorLog(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    std::vector<LogSwitch> Read() const
    {
        std::ifstream file(path_);
        std::vector<LogSwitch> switches;
        double ms = 0;
        std::string state;
        while (file >> ms >> state) {
            switches.push_back({ms, state == "on"});
        }
        return switches;
    }

    // The switchings on, or those off, so far.
    std::vector<double> Times(bool on) const
    {
        std::vector<double> times;
        for (const LogSwitch& entry : Read()) {
            if (entry.on == on) {
                times.push_back(entry.ms);
            }
        }
        return times;
    }

    // Polls every pollUs until the log holds count switchings on (or off); the time on this
    // process's clock at which it saw them, or nullopt after the limit.
    std::optional<double> WaitFor(std::size_t count, bool on, double limitMs = 10000, int pollUs = 1000) const
    {
        const double deadline = NowMs() + limitMs;
        while (NowMs() < deadline) {
            if (Times(on).size() >= count) {
                return NowMs();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(pollUs));
        }
        return std::nullopt;
    }

private:
    std::string path_;
};

// A scratch folder with a private air and a barcode list that knows the barcode 1 as "E".
class Scratch {
public:
    Scratch()
    {
        fs::create_directory(Air());
        fs::permissions(Air(), fs::perms::owner_all, fs::perm_options::replace);
        const fs::path list = Home() + "/Quorrin - Bluetooth edition - Settings/barcodes.txt";
        fs::create_directories(list.parent_path());
        std::ofstream(list, std::ios::binary) << "E$1\n";
    }

    std::string Air() const { return dir_ + "/air"; }
    std::string Home() const { return dir_ + "/home"; }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

private:
    TemporaryFolder folder_{"quorrin-bench"};
    std::string dir_ = folder_.Path();
};

std::unique_ptr<ChildProcess> StartHandheld(const Scratch& scratch, const VibratorLog& log)
{
    auto handheld = std::make_unique<ChildProcess>(
        std::vector<std::string>{ProgramPath("Quorrinhand")},
        std::vector<std::string>{"QUORRIN_RADIO_DIR=" + scratch.Air(), "QUORRIN_RADIO_ADDRESS=" + AirAddressText(kHandheld),
                                 "QUORRIN_RADIO_NAME=handheld", "QUORRIN_UI=script", "QUORRIN_VIBRATOR_LOG=" + log.Path()},
        scratch.File("handheld.out"));
    return handheld;
}

// The channel file of the handheld's service, once its server has started and listens; empty if
// it did not.
std::string WaitForService(const Scratch& scratch, const ChildProcess& handheld)
{
    const std::string device = scratch.Air() + "/" + AirAddressText(kHandheld);
    std::string channel;
    WaitUntil([&] {
        std::error_code error;
        for (const auto& record : fs::directory_iterator(device + "/records", error)) {
            const auto stream = platform::testing::ReadAirFile(record.path().string());
            if (stream && stream->size() == 55) {
                channel = device + "/rfcomm/" + std::to_string(static_cast<unsigned char>((*stream)[40]));
            }
        }
        return !channel.empty() && handheld.Listens();
    });
    return handheld.Listens() ? channel : std::string();
}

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

struct Summary {
    std::string what;
    std::vector<std::string> lines;
};
std::vector<Summary> g_summaries;

// Enter to vibration for barcodes typed one after another: each is typed once the pulse of the one
// before has ended, after a random pause of up to one poll period, so that the Enters fall on every
// phase of the accept thread's polls.
void BM_EnterToVibration(benchmark::State& state)
{
    const auto barcodes = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        Scratch scratch;
        VibratorLog log(scratch.File("vibrator.log"));
        auto handheld = StartHandheld(scratch, log);
        if (WaitForService(scratch, *handheld).empty()) {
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
        std::snprintf(text[0], sizeof text[0], "%zu barcodes: median %.1f ms, 99th percentile %.1f ms (least %.1f, most %.1f)",
                      barcodes, median, p99, *least, *most);
        std::snprintf(text[1], sizeof text[1], "against the accept poll of %.0f ms: median %.2f, 99th percentile %.2f",
                      kAcceptPollMs, median / kAcceptPollMs, p99 / kAcceptPollMs);
        std::snprintf(text[2], sizeof text[2], "the handheld's log clock placed to within +-%.2f ms by %d clicks of \"Test vibrator\"",
                      origin->Uncertainty(), kClicks);
        g_summaries.push_back({"Enter in Quorrindesk to vibrator on in Quorrinhand", {text[0], text[1], text[2]}});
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
        auto handheld = StartHandheld(scratch, log);
        const std::string channel = WaitForService(scratch, *handheld);
        if (channel.empty()) {
            state.SkipWithError("the handheld's service did not start");
            return;
        }
        std::atomic<std::size_t> sent{0};
        const double start = NowMs();
        std::vector<std::thread> peers;
        for (std::size_t peer = 0; peer < kPeers; ++peer) {
            peers.emplace_back([&] {
                for (std::size_t i = 0; i < kEach; ++i) {
                    sent += SendOnce(channel, "S") ? 1 : 0;
                }
            });
        }
        for (std::thread& peer : peers) {
            peer.join();
        }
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
        state.counters["connections_sent"] = static_cast<double>(sent.load());
        state.counters["patterns_played"] = static_cast<double>(log.Times(true).size());
        state.counters["seconds"] = seconds;
        state.counters["per_poll_periods"] = seconds / least;
        char text[2][200];
        std::snprintf(text[0], sizeof text[0], "%zu connections from %zu peers: %zu sent, %zu played, in %.2f s (%.1f a second)",
                      kConnections, kPeers, sent.load(), log.Times(true).size(), seconds, kConnections / seconds);
        std::snprintf(text[1], sizeof text[1], "against %zu accept polls of %.0f ms (%.1f s): %.3f", kConnections,
                      kAcceptPollMs, least, seconds / least);
        g_summaries.push_back({"A thousand connections against one Quorrinhand", {text[0], text[1]}});
    }
}

}  // namespace

BENCHMARK(BM_EnterToVibration)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_ThousandConnections)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    for (const Summary& summary : g_summaries) {
        std::printf("%s\n", summary.what.c_str());
        for (const std::string& line : summary.lines) {
            std::printf("  %s\n", line.c_str());
        }
    }
    benchmark::Shutdown();
    return 0;
}
