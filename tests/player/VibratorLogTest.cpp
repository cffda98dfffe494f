#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"

namespace {

int RunWithEnvironment(const std::vector<std::string>& arguments, const std::string& extraVariable)
{
    ChildProcess program(arguments, {extraVariable});
    return program.Wait().value_or(-1);
}

TEST(VibratorLog, APulseInARealProcessLeavesAnOnAndAnOffLine)
{
    const TemporaryFolder dir("quorrin-log");
    const auto log = std::filesystem::path(dir.Path()) / "vibrator.log";
    ASSERT_EQ(RunWithEnvironment({PULSE_PROGRAM, "200"}, "QUORRIN_VIBRATOR_LOG=" + log.string()), 0);

    std::ifstream in(log);
    double onAt = 0;
    double offAt = 0;
    std::string on;
    std::string off;
    ASSERT_TRUE(in >> onAt >> on >> offAt >> off);
    EXPECT_EQ(on, "on");
    EXPECT_EQ(off, "off");
    EXPECT_GE(offAt - onAt, 200.0);
    std::string rest;
    EXPECT_FALSE(in >> rest);
}

}  // namespace
