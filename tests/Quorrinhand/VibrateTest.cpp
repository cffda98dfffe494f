/*
 * Tests Vibrate on a virtual clock. It reads the recorded switches of LED 0 and the clock's time
 * to check three things: a pulse switches on, waits its duration and switches off; failures before
 * switching on neither wait nor switch; and a failed switch-off still comes after the full wait.
 */
#include <gtest/gtest.h>

#include "Quorrinhand/Vibrate.h"
#include "VibratorFixture.h"

namespace {

using namespace quorrin::test;

using platform::VibratorFaults;

class Pulse : public VibratorOnVirtualTime {};

TEST_F(Pulse, SwitchesOnForTheDurationThenOff)
{
    EXPECT_TRUE(Vibrate(1000));
    // The off edge lands exactly at the pulse length because the wait is measured on the virtual
    // clock.
    EXPECT_EQ(Edges(), (std::vector<Edge>{{0, true}, {1000, false}}));
    EXPECT_EQ(NowMs(), 1000);
}

TEST_F(Pulse, BlinkTimingGoesBackAsItWasRead)
{
    // LED 0 reports these timings, and both switches must write them back unchanged, differing
    // only in OffOnBlink.
    platform::SetVibratorFaults({.led0 = {0, 0, 1234, 567, 89, 10, 11}});
    ASSERT_TRUE(Vibrate(200));
    const auto applied = platform::VibratorSwitches();
    ASSERT_EQ(applied.size(), 2u);
    for (const auto& change : applied) {
        const NLED_SETTINGS_INFO& settings = change.settings;
        EXPECT_EQ(settings.LedNum, 0u);
        EXPECT_EQ(settings.TotalCycleTime, 1234);
        EXPECT_EQ(settings.OnTime, 567);
        EXPECT_EQ(settings.OffTime, 89);
        EXPECT_EQ(settings.MetaCycleOn, 10);
        EXPECT_EQ(settings.MetaCycleOff, 11);
    }
    EXPECT_EQ(applied[0].settings.OffOnBlink, 1);
    EXPECT_EQ(applied[1].settings.OffOnBlink, 0);
}

TEST_F(Pulse, EachFailureBeforeSwitchingOnReturnsFalseAtOnce)
{
    const struct {
        const char* name;
        VibratorFaults faults;
    } cases[] = {
        {"no LED", {.ledCount = 0}},
        {"count cannot be read", {.countReadFails = true}},
        {"settings cannot be read", {.settingsReadFails = true}},
        {"switching on fails", {.switchOnFails = true}},
    };
    // The fixture's clock and recording persist across the loop, so each case compares the clock
    // with its own start and requires that still no switch was recorded.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetVibratorFaults(c.faults);
        const long long start = NowMs();
        EXPECT_FALSE(Vibrate(600));
        EXPECT_EQ(NowMs(), start);
        EXPECT_TRUE(Edges().empty());
    }
}

TEST_F(Pulse, MissingLibraryOrExportReturnsFalseWithoutTouchingTheLed)
{
    // A missing export, or the missing library alone, makes Vibrate fail before any switch or
    // wait.
    platform::SetModuleFaults({.missingExports = {{u"coredll.dll", "NLedSetDevice"}}});
    EXPECT_FALSE(Vibrate(200));
    platform::SetModuleFaults({.missingExports = {{u"coredll.dll", "NLedGetDeviceInfo"}}});
    EXPECT_FALSE(Vibrate(200));
    platform::SetModuleFaults({.missingModules = {u"coredll.dll"}});
    EXPECT_FALSE(Vibrate(200));
    EXPECT_TRUE(Edges().empty());
    EXPECT_EQ(NowMs(), 0);
}

TEST_F(Pulse, FailedSwitchingOffReturnsFalseAfterTheFullPulse)
{
    // The failed switch-off comes only after the full wait, and only the on switch appears among
    // the edges.
    platform::SetVibratorFaults({.switchOffFails = true});
    EXPECT_FALSE(Vibrate(600));
    EXPECT_EQ(NowMs(), 600);
    EXPECT_EQ(Edges(), (std::vector<Edge>{{0, true}}));
}

}  // namespace
