/*
 * Checks the decoder against logs built by PlayedLog, both on time and with every sleep 40 ms
 * late, and against a hand-written log with repeated states.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/system/VibratorLog.h"

namespace {

using quorrin::test::DecodeVibratorLog;

// The log a player writes for the pattern, every sleep overshooting by lateMs as a busy machine's do.
std::string PlayedLog(const std::string& pattern, double lateMs)
{
    std::string log;
    // The decoder uses only differences of times, so any start works.
    double now = 12.5;
    const auto line = [&](const char* state) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f %s\n", now, state);
        log += text;
    };
    for (const char symbol : pattern) {
        if (symbol == 'S' || symbol == 'L') {
            line("on");
            now += (symbol == 'S' ? 200 : 600) + lateMs;
            line("off");
            now += 200 + lateMs;
        } else if (symbol == 'P' || symbol == 'W') {
            now += (symbol == 'P' ? 600 : 1400) + lateMs;
        }
    }
    return log;
}

struct DecodeCase {
    std::string played;
    std::string decoded;
};

TEST(VibratorLog, DecodesWhatWasPlayedUpToItsLastPulse)
{
    // Trailing P and W cannot be seen, and a leading W before any off leaves no gap either, so
    // "WLP" decodes to "L".
    const DecodeCase cases[] = {
        {"LLLPLSL", "LLLPLSL"},
        {"LSPSSPSLSS", "LSPSSPSLSS"},
        {"SPLSPLSS", "SPLSPLSS"},
        {"SLPWLSSSP", "SLPWLSSS"},
        {"SPWWSP", "SPWWS"},
        {"WLP", "L"},
        {"", ""},
    };
    for (const DecodeCase& c : cases) {
        // With 40 ms late, an S lasts 240 and an L 640. "SLPWL" leaves 240+640+1440-200 = 2120
        // after the first L, which still rounds to PW.
        for (const double late : {0.0, 40.0}) {
            EXPECT_EQ(DecodeVibratorLog(PlayedLog(c.played, late)), c.decoded) << c.played << " late by " << late;
        }
    }
}

TEST(VibratorLog, RepeatedCommandsOfTheSameStateChangeNothing)
{
    // The first off comes before any on, the on at 20 and the off at 215 repeat their states, and
    // the gap from 210 to 410 less 200 is 0, so no gap symbol is added.
    EXPECT_EQ(DecodeVibratorLog("0.0 off\n10.0 on\n20.0 on\n210.0 off\n215.0 off\n410.0 on\n1010.0 off\n"), "SL");
}

}  // namespace
