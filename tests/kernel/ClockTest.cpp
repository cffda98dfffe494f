/*
 * Tests the platform's replaceable clock. With a VirtualClock installed, Sleep, GetTickCount and
 * timed waits move virtual time instead of real time: at once in the automatic mode, and only when
 * the test advances the clock in manual mode. TearDown uninstalls the clock so later tests see
 * real time again.
 */
#include <gtest/gtest.h>

#include "platform/kernel/Clock.h"
#include "platform/kernel/Kernel.h"

namespace {

using namespace std::chrono_literals;

class VirtualTime : public ::testing::Test {
protected:
    void TearDown() override { platform::SetClock(nullptr); }
};

TEST_F(VirtualTime, AutoAdvanceSleepsTakeNoRealTimeAndAreRecorded)
{
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    Sleep(200);
    Sleep(1400);
    EXPECT_EQ(clock.Now(), 1600ms);
    EXPECT_EQ(GetTickCount(), 1600u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<platform::Milliseconds>{200ms, 1400ms}));
}

TEST_F(VirtualTime, TimedWaitOnUnsignalledEventAdvancesByTheTimeout)
{
    platform::VirtualClock clock;
    platform::SetClock(&clock);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // An event that is never signalled advances virtual time by the full 3000 ms; once it is set,
    // the wait returns at once and time does not move.
    EXPECT_EQ(WaitForSingleObject(event, 3000), WAIT_TIMEOUT);
    EXPECT_EQ(clock.Now(), 3000ms);
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 3000), WAIT_OBJECT_0);
    EXPECT_EQ(clock.Now(), 3000ms);
    CloseHandle(event);
}

DWORD SleepTwice(LPVOID)
{
    Sleep(100);
    Sleep(300);
    return 0;
}

TEST_F(VirtualTime, ManualClockStepsEachSleeperAtItsDeadline)
{
    platform::VirtualClock clock(platform::VirtualClock::Mode::Manual);
    platform::SetClock(&clock);
    HANDLE thread = CreateThread(nullptr, 0, SleepTwice, nullptr, 0, nullptr);
    // Waits until the thread is asleep, so the advances below reach its sleep.
    ASSERT_TRUE(clock.WaitForSleepers(1));
    clock.Advance(50ms);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    clock.Advance(1000ms);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    // 50 ms is short of the first 100 ms sleep; the 1000 ms step wakes both sleeps, and the clock
    // ends at 50 + 1000 = 1050.
    EXPECT_EQ(clock.Now(), 1050ms);
    EXPECT_EQ(clock.Sleeps(), (std::vector<platform::Milliseconds>{100ms, 300ms}));
    CloseHandle(thread);
}

TEST(RealTime, ClockMovesForward)
{
    const auto before = platform::CurrentClock().Now();
    Sleep(2);
    EXPECT_GE(platform::CurrentClock().Now() - before, 2ms);
}

}  // namespace
