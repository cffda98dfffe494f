/*
 * Checks the vibrator log that the variable QUORRIN_VIBRATOR_LOG names. One test spawns
 * PULSE_PROGRAM as a separate process and reads back a single on line and a single off line. The
 * other test sets the variable in this process, drives NLedSetDevice directly and expects one line
 * for each call, even when the state repeats.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/testing/VibratorWorld.h"

extern char** environ;

namespace {

// Returns the child's exit code, or -1 when the spawn fails or a signal ends the child.
int RunWithEnvironment(const std::vector<std::string>& arguments, const std::string& extraVariable)
{
    // The extra NAME=value entry goes ahead of every inherited entry.
    std::vector<std::string> variables = {extraVariable};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        variables.emplace_back(*variable);
    }
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& argument : args) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does no PATH lookup, so argv[0] must be a path to the program.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VibratorLog, APulseInARealProcessLeavesAnOnAndAnOffLine)
{
    // The process id in the folder name keeps concurrent test runs from sharing one log.
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin-log-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto log = dir / "vibrator.log";
    ASSERT_EQ(RunWithEnvironment({PULSE_PROGRAM, "200"}, "QUORRIN_VIBRATOR_LOG=" + log.string()), 0);

    std::ifstream in(log);
    double onAt = 0;
    double offAt = 0;
    std::string on;
    std::string off;
    // Each log line is a time followed by a state word, so four reads cover exactly the on line
    // and the off line.
    ASSERT_TRUE(in >> onAt >> on >> offAt >> off);
    EXPECT_EQ(on, "on");
    EXPECT_EQ(off, "off");
    // The pulse ran for 200, so the off line must come at least 200 after the on line, in the
    // log's time unit.
    EXPECT_GE(offAt - onAt, 200.0);
    std::string rest;
    // A third line would make this read succeed.
    EXPECT_FALSE(in >> rest);
    std::filesystem::remove_all(dir);
}

TEST(VibratorLog, EverySwitchIsWrittenAlsoOneThatRepeatsTheState)
{
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin-repeat-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const auto log = dir / "vibrator.log";
    // The variable is set in this process before the switches and removed after them, so only
    // these four calls write to the log.
    platform::testing::ResetVibrator();
    ::setenv("QUORRIN_VIBRATOR_LOG", log.c_str(), 1);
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
    // The repeated 1 and the repeated 0 each still produce a line of their own.
    EXPECT_EQ(states, (std::vector<std::string>{"on", "on", "off", "off"}));
    EXPECT_EQ(platform::testing::VibratorSwitches().size(), 4u);
    std::filesystem::remove_all(dir);
}

}  // namespace
