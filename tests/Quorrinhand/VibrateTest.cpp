#include <gtest/gtest.h>

#include "Quorrinhand/Vibrate.h"
#include "VibratorFixture.h"

namespace {

using platform::testing::VibratorWorld;

class Pulse : public VibratorOnVirtualTime {};

TEST_F(Pulse, SwitchesOnForTheDurationThenOff)
{
    EXPECT_TRUE(Vibrate(1000));
    EXPECT_EQ(Edges(), (std::vector<Edge>{{0, true}, {1000, false}}));
    EXPECT_EQ(NowMs(), 1000);
}

TEST_F(Pulse, BlinkTimingGoesBackAsItWasRead)
{
    VibratorWorld world;
    world.led0 = {0, 0, 1234, 567, 89, 10, 11};
    platform::testing::SetVibratorWorld(world);
    ASSERT_TRUE(Vibrate(200));
    const auto applied = platform::testing::VibratorSwitches();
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
        const char* world;
        void (*make)(VibratorWorld&);
    } cases[] = {
        {"no LED", [](VibratorWorld& w) { w.ledCount = 0; }},
        {"count cannot be read", [](VibratorWorld& w) { w.countReadFails = true; }},
        {"settings cannot be read", [](VibratorWorld& w) { w.settingsReadFails = true; }},
        {"switching on fails", [](VibratorWorld& w) { w.switchOnFails = true; }},
    };
    for (const auto& c : cases) {
        VibratorWorld world;
        c.make(world);
        platform::testing::SetVibratorWorld(world);
        const long long start = NowMs();
        EXPECT_FALSE(Vibrate(600)) << c.world;
        EXPECT_EQ(NowMs(), start) << c.world;
        EXPECT_TRUE(Edges().empty()) << c.world;
    }
}

TEST_F(Pulse, MissingLibraryOrExportReturnsFalseWithoutTouchingTheLed)
{
    platform::testing::RemoveExport(u"coredll.dll", "NLedSetDevice");
    EXPECT_FALSE(Vibrate(200));
    platform::testing::RestoreModules();
    platform::testing::RemoveExport(u"coredll.dll", "NLedGetDeviceInfo");
    EXPECT_FALSE(Vibrate(200));
    platform::testing::RemoveModule(u"coredll.dll");
    EXPECT_FALSE(Vibrate(200));
    EXPECT_TRUE(Edges().empty());
    EXPECT_EQ(NowMs(), 0);
}

TEST_F(Pulse, FailedSwitchingOffReturnsFalseAfterTheFullPulse)
{
    VibratorWorld world;
    world.switchOffFails = true;
    platform::testing::SetVibratorWorld(world);
    EXPECT_FALSE(Vibrate(600));
    EXPECT_EQ(NowMs(), 600);
    EXPECT_EQ(Edges(), (std::vector<Edge>{{0, true}}));
}

}  // namespace
