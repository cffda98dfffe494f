/*
 * Tests platform::VibratorSwitches, which keeps each NLedSetDevice switch with its settings only
 * while a VibratorRecording exists. Without a recording, switches still change VibratorIsOn but
 * nothing is kept.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/nled/NLed.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/testing/VibratorRecording.h"

namespace {

// OffOnBlink is 1 for on and 0 for off. OnTime is passed along so the recorded settings can be
// told apart.
void SwitchVibrator(bool on, LONG onTime = 500)
{
    NLED_SETTINGS_INFO settings = {};
    settings.OffOnBlink = on ? 1 : 0;
    settings.OnTime = onTime;
    EXPECT_TRUE(NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings));
}

TEST(VibratorRecord, OffKeepsNoSwitchingHoweverMany)
{
    // The last of the ten thousand switches (i = 9999, odd) turns the vibrator off, so
    // VibratorIsOn ends false.
    for (int i = 0; i < 10000; ++i) {
        SwitchVibrator(i % 2 == 0);
    }
    EXPECT_TRUE(platform::VibratorSwitches().empty());
    EXPECT_FALSE(platform::VibratorIsOn()) << "the switchings took effect all the same";
}

TEST(VibratorRecord, OnKeepsEachSwitchingWithItsSettingsUntilTurnedOff)
{
    {
        // Switches are kept only within this block. The checks after it show that ending the
        // recording empties the list and that later switches are not kept.
        const platform::testing::VibratorRecording recording;
        SwitchVibrator(true, 111);
        SwitchVibrator(true, 222);
        SwitchVibrator(false, 333);
        const auto switches = platform::VibratorSwitches();
        ASSERT_EQ(switches.size(), 3u);
        // The repeated on is kept as its own entry.
        const bool states[] = {true, true, false};
        const LONG onTimes[] = {111, 222, 333};
        for (std::size_t i = 0; i < switches.size(); ++i) {
            EXPECT_EQ(switches[i].on, states[i]) << i;
            EXPECT_EQ(switches[i].settings.OffOnBlink, states[i] ? 1 : 0) << i;
            EXPECT_EQ(switches[i].settings.OnTime, onTimes[i]) << i;
        }
    }
    EXPECT_TRUE(platform::VibratorSwitches().empty());
    SwitchVibrator(true);
    EXPECT_TRUE(platform::VibratorSwitches().empty());
}

}  // namespace
