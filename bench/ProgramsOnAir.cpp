/*
 * These are the helpers that the process benchmarks share to run the handheld as a child process
 * on a private air and to watch it. Times come from a steady clock counted from kEpoch, which is
 * set when this process's statics are initialised. The vibrator log is read again in full on every
 * query, so Times and WaitFor always see what the handheld has written so far. WaitForService
 * finds the channel by scanning the records the handheld has published.
 */
#include "bench/ProgramsOnAir.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/testing/RadioPeer.h"
#include "tests/support/SdpFixtures.h"
#include "tests/support/WaitUntil.h"

namespace bench {

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point kEpoch = SteadyClock::now();

}  // namespace

double NowMs()
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - kEpoch).count();
}

std::string ProgramPath(const std::string& name)
{
    // /proc/self/exe is this benchmark's binary in build/<preset>/bench/. Two parent_path steps
    // give build/<preset>, so ProgramPath("Quorrinhand") yields
    // build/<preset>/Quorrinhand/Quorrinhand.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / name / name).string();
}

std::vector<LogSwitch> VibratorLog::Read() const
{
    std::ifstream file(path_);
    std::vector<LogSwitch> switches;
    double ms = 0;
    std::string state;
    // Each entry is a time followed by a word. Any word but "on" counts as off, and reading stops
    // at the first pair that does not parse.
    while (file >> ms >> state) {
        switches.push_back({ms, state == "on"});
    }
    return switches;
}

std::vector<double> VibratorLog::Times(bool on) const
{
    std::vector<double> times;
    for (const LogSwitch& entry : Read()) {
        if (entry.on == on) {
            times.push_back(entry.ms);
        }
    }
    return times;
}

std::optional<double> VibratorLog::WaitFor(std::size_t count, bool on, double limitMs, int pollUs) const
{
    const double deadline = NowMs() + limitMs;
    while (NowMs() < deadline) {
        if (Times(on).size() >= count) {
            // The time is taken after the check, so it lags the real switching by up to one poll
            // plus the read.
            return NowMs();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pollUs));
    }
    return std::nullopt;
}

Scratch::Scratch()
{
    fs::create_directory(Air());
    fs::permissions(Air(), fs::perms::owner_all, fs::perm_options::replace);
    const fs::path list = Home() + "/Quorrin - Bluetooth edition - Settings/barcodes.txt";
    fs::create_directories(list.parent_path());
    std::ofstream(list, std::ios::binary) << "E$1\n";
}

std::unique_ptr<ChildProcess> StartHandheld(const Scratch& scratch, const VibratorLog& log)
{
    using platform::testing::AirAddressText;
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{ProgramPath("Quorrinhand")},
        std::vector<std::string>{"QUORRIN_RADIO_DIR=" + scratch.Air(),
                                 "QUORRIN_RADIO_ADDRESS=" + AirAddressText(kHandheld), "QUORRIN_RADIO_NAME=handheld",
                                 "QUORRIN_UI=script", "QUORRIN_VIBRATOR_LOG=" + log.Path()},
        scratch.File("handheld.out"));
}

std::string WaitForService(const Scratch& scratch, const ChildProcess& handheld)
{
    const std::string device = scratch.Air() + "/" + platform::testing::AirAddressText(kHandheld);
    std::string channel;
    WaitUntil([&] {
        std::error_code error;
        // With an error_code, a records folder that does not exist yet yields no entries instead
        // of throwing.
        for (const auto& record : fs::directory_iterator(device + "/records", error)) {
            const auto stream = platform::testing::ReadAirFile(record.path().string());
            if (const auto number = stream ? VibrationRecordChannel(*stream) : std::nullopt) {
                channel = device + "/rfcomm/" + std::to_string(*number);
            }
        }
        return !channel.empty() && handheld.Listens();
    });
    // Listens is checked again so that the result is empty when the handheld does not listen after
    // the wait.
    return handheld.Listens() ? channel : std::string();
}

ResidentMemory ResidentMemoryOf(pid_t pid)
{
    ResidentMemory memory;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string field;
    while (status >> field) {
        if (field == "VmRSS:") {
            status >> memory.rssKiB;
        } else if (field == "VmHWM:") {
            status >> memory.peakKiB;
        }
    }
    return memory;
}

}  // namespace bench
