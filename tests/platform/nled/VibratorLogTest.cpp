/*
 * Checks the vibrator log that NLedSetDevice writes to the file named by QUORRIN_VIBRATOR_LOG: one
 * line per switch, giving the time in milliseconds to one decimal and "on" or "off". One test runs
 * a real child process. Another makes the log a filled FIFO so the writer blocks and its
 * descriptor can be examined. Others use a VibratorRecording, or a StandingClock installed with
 * platform::SetClock, to fix the times. The environment variable and the clock are process-wide,
 * so each test unsets or clears what it set before it ends.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/Clock.h"
#include "platform/nled/NLed.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/testing/VibratorRecording.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

// Runs the program with one extra environment variable and returns its exit code, or -1 when Wait
// gives none.
int RunWithEnvironment(const std::vector<std::string>& arguments, const std::string& extraVariable)
{
    ChildProcess program(arguments, {extraVariable});
    return program.Wait().value_or(-1);
}

TEST(VibratorLog, APulseInARealProcessLeavesAnOnAndAnOffLine)
{
    const TemporaryFolder dir("quorrin-log");
    const auto log = std::filesystem::path(dir.Path()) / "vibrator.log";
    // The pulse program is given 200 ms. Exit code 0 means Vibrate succeeded.
    ASSERT_EQ(RunWithEnvironment({PULSE_PROGRAM, "200"}, "QUORRIN_VIBRATOR_LOG=" + log.string()), 0);

    std::ifstream in(log);
    double onAt = 0;
    double offAt = 0;
    std::string on;
    std::string off;
    ASSERT_TRUE(in >> onAt >> on >> offAt >> off);
    EXPECT_EQ(on, "on");
    EXPECT_EQ(off, "off");
    // The off line is at least 200 ms after the on line, and no third token follows.
    EXPECT_GE(offAt - onAt, 200.0);
    std::string rest;
    EXPECT_FALSE(in >> rest);
}

// The descriptor of this process, other than except, that is open on path; -1 when none is.
int DescriptorOpenOn(const std::filesystem::path& path, int except)
{
    // Errors go into error instead of being thrown. An entry whose link cannot be read gives an
    // empty path, which never equals path.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // Each entry's file name is the descriptor number.
        const int fd = std::atoi(entry.path().filename().c_str());
        if (fd != except && std::filesystem::read_symlink(entry.path(), error) == path) {
            return fd;
        }
    }
    return -1;
}

// The log is a FIFO whose buffer the test has filled: the switch then waits with the log open,
// and its descriptor can be looked at.
TEST(VibratorLog, IsOpenedCloseOnExec)
{
    const TemporaryFolder folder("quorrin-log-fifo");
    const std::filesystem::path log = folder.Path() + "/vibrator.log";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    // Opening read-write means open does not wait for a reader. Non-blocking means the fill loop
    // stops once the pipe buffer is full.
    const int pipe = ::open(log.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    char block[4096] = {};
    // Writes until the buffer is full. The switch's own write then blocks with the log open, so
    // its descriptor stays visible.
    while (::write(pipe, block, sizeof block) > 0) {
    }
    ::setenv("QUORRIN_VIBRATOR_LOG", log.c_str(), 1);
    std::atomic<bool> switched{false};
    std::thread switcher([&switched] {
        NLED_SETTINGS_INFO settings{};
        settings.OffOnBlink = 1;
        NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings);
        switched = true;
    });

    int logFd = -1;
    // The test's own pipe descriptor is excluded, so the descriptor found belongs to the switch.
    EXPECT_TRUE(WaitUntil([&] { return (logFd = DescriptorOpenOn(log, pipe)) >= 0; })) << "the switch opened its log";
    if (logFd >= 0) {
        // With FD_CLOEXEC set, a program started while the log is open does not inherit the
        // descriptor.
        EXPECT_NE(::fcntl(logFd, F_GETFD) & FD_CLOEXEC, 0);
    }
    // Draining the pipe lets the blocked write finish. The loop repeats until the switcher thread
    // reports that it is done.
    EXPECT_TRUE(WaitUntil([&] {
        while (::read(pipe, block, sizeof block) > 0) {
        }
        return switched.load();
    }));
    switcher.join();
    ::unsetenv("QUORRIN_VIBRATOR_LOG");
    ::close(pipe);
}

TEST(VibratorLog, EverySwitchIsWrittenAlsoOneThatRepeatsTheState)
{
    const TemporaryFolder folder("quorrin-repeat");
    const std::string log = folder.Path() + "/vibrator.log";
    // The recording lasts the whole test, so VibratorSwitches still holds all four switches at the
    // end.
    const platform::testing::VibratorRecording recording;
    ::setenv("QUORRIN_VIBRATOR_LOG", log.c_str(), 1);
    // A switch that repeats the current state is still logged and recorded, giving two on lines
    // and then two off lines.
    for (const int on : {1, 1, 0, 0}) {
        NLED_SETTINGS_INFO settings = {};
        settings.OffOnBlink = on;
        EXPECT_TRUE(NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings));
    }
    ::unsetenv("QUORRIN_VIBRATOR_LOG");

    std::ifstream in(log);
    std::vector<std::string> states;
    double at = 0;
    std::string state;
    while (in >> at >> state) {
        states.push_back(state);
    }
    EXPECT_EQ(states, (std::vector<std::string>{"on", "on", "off", "off"}));
    EXPECT_EQ(platform::VibratorSwitches().size(), 4u);
}

// A clock that stands wherever the test puts it, to a fraction of a millisecond.
class StandingClock final : public platform::Clock {
public:
    // The time Now reports. The test sets it directly before each switch.
    platform::Duration now{0};

    platform::Duration Now() override { return now; }
    void SleepFor(platform::Milliseconds) override {}
    // Returns at once with wakeUp's answer for the full duration, so no real time passes.
    bool WaitFor(platform::Milliseconds duration, const std::function<bool()>&,
                 const std::function<bool(platform::Duration)>& wakeUp) override
    {
        return wakeUp(duration);
    }
};

// One row of the table: the clock time to set and the OffOnBlink value.
struct LoggedSwitch {
    std::chrono::nanoseconds at;
    int on;
};

TEST(VibratorLog, EachLineIsTheTimeInMillisecondsToOneDecimalAndTheState)
{
    const TemporaryFolder folder("quorrin-log-lines");
    const std::string log = folder.Path() + "/vibrator.log";
    StandingClock clock;
    platform::SetClock(&clock);
    ::setenv("QUORRIN_VIBRATOR_LOG", log.c_str(), 1);
    using std::chrono::nanoseconds;
    // The times show rounding to one decimal: 12.34 ms gives 12.3, 1234.56 gives 1234.6, and
    // 3600000.04 gives 3600000.0.
    const LoggedSwitch switches[] = {
        {nanoseconds(0), 1},
        {nanoseconds(12'340'000), 0},
        {nanoseconds(200'000'000), 1},
        {nanoseconds(1'234'560'000), 0},
        {nanoseconds(3'600'000'040'000), 1},
    };
    for (const LoggedSwitch& change : switches) {
        clock.now = change.at;
        NLED_SETTINGS_INFO settings = {};
        settings.OffOnBlink = change.on;
        EXPECT_TRUE(NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings));
    }
    ::unsetenv("QUORRIN_VIBRATOR_LOG");
    // Removes the test clock before the check, so it is gone even if the expectation fails.
    platform::SetClock(nullptr);
    EXPECT_EQ(ReadWholeFile(log), "0.0 on\n12.3 off\n200.0 on\n1234.6 off\n3600000.0 on\n");
}

}  // namespace
