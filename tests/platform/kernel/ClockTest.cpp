/*
 * Checks the platform's clocks. A VirtualClock installed with SetClock drives Sleep, GetTickCount
 * and timed waits: in AutoAdvance mode time jumps ahead to the next deadline, in Manual mode it
 * moves only when the test calls Advance, and it stands still while any thread the clock knows is
 * running. A parameterised suite runs each waiting case in both modes, and a last group checks,
 * with no virtual clock installed, that waits on the real clock last at least their time. The
 * fixture removes the clock after each test so later tests see the real clock.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/Clock.h"
#include "platform/kernel/Kernel.h"
#include "platform/testing/VirtualClock.h"

namespace {

using namespace std::chrono_literals;
using Mode = platform::testing::VirtualClock::Mode;

class VirtualTime : public ::testing::Test {
protected:
    // Leaving a virtual clock installed would make later tests run on a clock no one advances.
    void TearDown() override { platform::SetClock(nullptr); }
};

TEST_F(VirtualTime, AutoAdvanceSleepsTakeNoRealTimeAndAreRecorded)
{
    platform::testing::VirtualClock clock;
    platform::SetClock(&clock);
    // Both sleeps return at once and move the virtual time, 200 plus 1400 giving 1600.
    Sleep(200);
    Sleep(1400);
    EXPECT_EQ(clock.Now(), 1600ms);
    EXPECT_EQ(GetTickCount(), 1600u);
    EXPECT_EQ(clock.Sleeps(), (std::vector<platform::Milliseconds>{200ms, 1400ms}));
}

TEST_F(VirtualTime, TimedWaitOnUnsignalledEventAdvancesByTheTimeout)
{
    platform::testing::VirtualClock clock;
    platform::SetClock(&clock);
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Nothing sets the event, so the wait lasts its whole timeout on the virtual clock.
    EXPECT_EQ(WaitForSingleObject(event, 3000), WAIT_TIMEOUT);
    EXPECT_EQ(clock.Now(), 3000ms);
    SetEvent(event);
    // The set event ends the wait at once, without moving time.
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
    platform::testing::VirtualClock clock(Mode::Manual);
    platform::SetClock(&clock);
    HANDLE thread = CreateThread(nullptr, 0, SleepTwice, nullptr, 0, nullptr);
    // Waiting until the thread sleeps keeps the first Advance from running before the sleep has a
    // deadline.
    ASSERT_TRUE(clock.WaitForSleepers(1));
    // 50ms falls short of the first deadline at 100ms, so the thread still sleeps.
    clock.Advance(50ms);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    // The advance passes 100ms, where the second sleep begins with its deadline at 400ms, which
    // the advance also passes; time ends at 50 plus 1000, 1050ms.
    clock.Advance(1000ms);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(clock.Now(), 1050ms);
    EXPECT_EQ(clock.Sleeps(), (std::vector<platform::Milliseconds>{100ms, 300ms}));
    CloseHandle(thread);
}

// A platform thread that waits for an object and notes how the wait ended, and when.
struct TimedWait {
    HANDLE object;
    DWORD timeout;
    DWORD result = 0;
    // -1 marks a wait that has not ended, distinct from a wait that ended at 0ms.
    platform::Duration endedAt{-1};
};

DWORD WaitAndNote(LPVOID parameter)
{
    auto* wait = static_cast<TimedWait*>(parameter);
    wait->result = WaitForSingleObject(wait->object, wait->timeout);
    // The end time is read right after the wait so it shows at what point on the clock the wait
    // ended.
    wait->endedAt = platform::CurrentClock().Now();
    return 0;
}

// What the other platform thread does while the wait runs.
enum class Other {
    None,
    SleepsThenSetsTheEvent,
    SleepsThenEnds,         // the wait is for this thread
    WorksThenSetsTheEvent,  // busy in real time, without sleeping
    BlocksOutsideTheClock,  // waits, without time-out, for an event of the test
};

struct World {
    HANDLE event;
    HANDLE release;
    DWORD delay;
    Other other;
};

DWORD ActAsOther(LPVOID parameter)
{
    const auto* world = static_cast<World*>(parameter);
    switch (world->other) {
    case Other::SleepsThenSetsTheEvent:
        Sleep(world->delay);
        SetEvent(world->event);
        break;
    case Other::SleepsThenEnds:
        Sleep(world->delay);
        break;
    case Other::WorksThenSetsTheEvent:
        // Real time passes here but no clock sleep is taken, so the virtual time may not move
        // meanwhile.
        std::this_thread::sleep_for(30ms);
        SetEvent(world->event);
        break;
    case Other::BlocksOutsideTheClock:
        // Blocks until the test sets release, which it does only after the waiter is checked.
        WaitForSingleObject(world->release, INFINITE);
        break;
    case Other::None:
        break;
    }
    return 0;
}

struct WaitCase {
    const char* name;
    Other other;
    DWORD delay;
    BOOL initiallySet;
    DWORD timeout;
    DWORD result;
    platform::Duration endedAt;
};

// Lets gtest name a case by its name field in messages, instead of dumping its bytes.
void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.name;
}

// In each case the waiter ends at the earlier of the other thread's signal and its own timeout;
// with a thread busy in real time the clock holds at 0 so the 10ms timeout never comes, while a
// thread blocked without a timeout does not hold it and the wait times out at 100ms.
const WaitCase kWaitCases[] = {
    {"SignalBeforeTheDeadlineEndsTheWaitThen", Other::SleepsThenSetsTheEvent, 100, FALSE, 300, WAIT_OBJECT_0, 100ms},
    {"DeadlineBeforeTheSignalTimesOutThen", Other::SleepsThenSetsTheEvent, 300, FALSE, 100, WAIT_TIMEOUT, 100ms},
    {"NoSignalTimesOutAtTheDeadline", Other::None, 0, FALSE, 250, WAIT_TIMEOUT, 250ms},
    {"AnObjectAlreadySignalledEndsTheWaitAtOnce", Other::None, 0, TRUE, 250, WAIT_OBJECT_0, 0ms},
    {"AThreadThatEndsBeforeTheDeadlineEndsTheWait", Other::SleepsThenEnds, 50, FALSE, 3000, WAIT_OBJECT_0, 50ms},
    {"TimeStandsWhileAThreadWorks", Other::WorksThenSetsTheEvent, 0, FALSE, 10, WAIT_OBJECT_0, 0ms},
    {"AThreadBlockedOutsideTheClockLetsTimeMove", Other::BlocksOutsideTheClock, 0, FALSE, 100, WAIT_TIMEOUT, 100ms},
};

class TimedWaits : public VirtualTime, public ::testing::WithParamInterface<std::tuple<Mode, WaitCase>> {};

TEST_P(TimedWaits, EndAtTheSignalOrTheDeadlineWhicheverIsFirst)
{
    const auto& [mode, c] = GetParam();
    platform::testing::VirtualClock clock(mode);
    platform::SetClock(&clock);
    clock.AddCallingThread();  // time stands until both threads are there
    World world{CreateEventW(nullptr, TRUE, c.initiallySet, nullptr), CreateEventW(nullptr, TRUE, FALSE, nullptr),
                c.delay, c.other};
    HANDLE other = CreateThread(nullptr, 0, ActAsOther, &world, 0, nullptr);
    // For SleepsThenEnds the waiter waits on the other thread's handle, which is signalled when
    // that thread ends.
    TimedWait wait{c.other == Other::SleepsThenEnds ? other : world.event, c.timeout};
    HANDLE waiter = CreateThread(nullptr, 0, WaitAndNote, &wait, 0, nullptr);
    // From here on the test thread no longer holds the clock, so it may move once the other
    // threads are waiting.
    clock.RemoveCallingThread();
    if (mode == Mode::Manual) {
        // One large advance passes every deadline in the cases, yet each wait is expected to end
        // at its own deadline or signal, not at 10000ms.
        clock.Advance(10000ms);
        EXPECT_EQ(WaitForSingleObject(waiter, 0), WAIT_OBJECT_0) << "Advance settles the threads it wakes";
    }
    ASSERT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(wait.result, c.result);
    EXPECT_EQ(wait.endedAt, c.endedAt);

    // Frees a thread blocked outside the clock, and the further advance wakes any sleeper left, so
    // the other thread can be joined.
    SetEvent(world.release);
    if (mode == Mode::Manual) {
        clock.Advance(10000ms);
    }
    ASSERT_EQ(WaitForSingleObject(other, INFINITE), WAIT_OBJECT_0);
    for (HANDLE handle : {waiter, other, world.event, world.release}) {
        CloseHandle(handle);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, TimedWaits,
                         ::testing::Combine(::testing::Values(Mode::AutoAdvance, Mode::Manual),
                                            ::testing::ValuesIn(kWaitCases)),
                         [](const auto& info) {
                             // The mode prefix keeps the test names of the two modes apart.
                             const char* mode = std::get<0>(info.param) == Mode::Manual ? "Manual_" : "AutoAdvance_";
                             return mode + std::string(std::get<1>(info.param).name);
                         });

TEST_F(VirtualTime, AdvanceWakesTheTimedWaitsItPasses)
{
    platform::testing::VirtualClock clock(Mode::Manual);
    platform::SetClock(&clock);
    TimedWait wait{CreateEventW(nullptr, TRUE, FALSE, nullptr), 300};
    HANDLE waiter = CreateThread(nullptr, 0, WaitAndNote, &wait, 0, nullptr);
    // The waiter must be in its timed wait before time moves, or its deadline would count from a
    // later time.
    ASSERT_TRUE(clock.WaitForSleepers(1));
    clock.Advance(299ms);
    EXPECT_EQ(WaitForSingleObject(waiter, 0), WAIT_TIMEOUT);
    // Reaching the 300ms deadline ends the wait, and the waiter has finished by the time Advance
    // returns.
    clock.Advance(1ms);
    EXPECT_EQ(WaitForSingleObject(waiter, 0), WAIT_OBJECT_0);
    EXPECT_EQ(wait.result, WAIT_TIMEOUT);
    EXPECT_EQ(wait.endedAt, 300ms);
    CloseHandle(waiter);
    CloseHandle(wait.object);
}

TEST_F(VirtualTime, ASignalEndsAManualWaitWithoutAdvance)
{
    platform::testing::VirtualClock clock(Mode::Manual);
    platform::SetClock(&clock);
    // An auto-reset event, so the signal is used up by the single waiter.
    TimedWait wait{CreateEventW(nullptr, FALSE, FALSE, nullptr), 300};
    HANDLE waiter = CreateThread(nullptr, 0, WaitAndNote, &wait, 0, nullptr);
    ASSERT_TRUE(clock.WaitForSleepers(1));
    SetEvent(wait.object);
    ASSERT_EQ(WaitForSingleObject(waiter, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(wait.result, WAIT_OBJECT_0);
    // The signal ends the wait with no Advance, so time is still 0.
    EXPECT_EQ(wait.endedAt, 0ms);
    EXPECT_EQ(WaitForSingleObject(wait.object, 0), WAIT_TIMEOUT) << "the waiter took the auto-reset signal";
    CloseHandle(waiter);
    CloseHandle(wait.object);
}

DWORD SleepHundred(LPVOID)
{
    Sleep(100);
    return 0;
}

TEST_F(VirtualTime, ATestThreadThatTheClockKnowsHoldsTimeWhileItRuns)
{
    platform::testing::VirtualClock clock;
    platform::SetClock(&clock);
    // While the test thread is known to the clock and running, time cannot move even as real time
    // passes.
    clock.AddCallingThread();
    HANDLE sleeper = CreateThread(nullptr, 0, SleepHundred, nullptr, 0, nullptr);
    ASSERT_TRUE(clock.WaitForSleepers(1));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(clock.Now(), 0ms);
    EXPECT_EQ(WaitForSingleObject(sleeper, 0), WAIT_TIMEOUT);
    // The test thread's own sleep lets time move, but only to its own deadline at 60ms.
    Sleep(60);
    EXPECT_EQ(clock.Now(), 60ms);
    // Waiting on the sleeper lets time move on to its deadline at 100ms, where it ends.
    EXPECT_EQ(WaitForSingleObject(sleeper, 1000), WAIT_OBJECT_0);
    EXPECT_EQ(clock.Now(), 100ms);
    clock.RemoveCallingThread();
    ASSERT_EQ(WaitForSingleObject(sleeper, INFINITE), WAIT_OBJECT_0);
    CloseHandle(sleeper);
}

// On the real clock every timed wait that nothing ends lasts at least its time.
struct RealWait {
    const char* name;
    // Runs one kind of timed wait for the given milliseconds and returns its result.
    DWORD (*wait)(DWORD milliseconds);
};

// Keeps the thread running until its parameter, an event, is set.
DWORD RunningThreadProc(LPVOID parameter)
{
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 0;
}

void PrintTo(const RealWait& wait, std::ostream* out)
{
    *out << wait.name;
}

const RealWait kRealWaits[] = {
    {"Sleep",
     [](DWORD ms) {
         Sleep(ms);
         // Sleep has no result, so it reports WAIT_TIMEOUT to match the other waits.
         return DWORD{WAIT_TIMEOUT};
     }},
    {"WaitForAnEvent",
     [](DWORD ms) {
         HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
         const DWORD result = WaitForSingleObject(event, ms);
         CloseHandle(event);
         return result;
     }},
    {"WaitForARunningThread",
     [](DWORD ms) {
         HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
         HANDLE thread = CreateThread(nullptr, 0, RunningThreadProc, release, 0, nullptr);
         const DWORD result = WaitForSingleObject(thread, ms);
         // The thread is released and joined only after the timed wait, so it was running during
         // the whole wait.
         SetEvent(release);
         WaitForSingleObject(thread, INFINITE);
         CloseHandle(thread);
         CloseHandle(release);
         return result;
     }},
};

class RealTimedWaits : public ::testing::TestWithParam<RealWait> {};

TEST_P(RealTimedWaits, LastAtLeastTheirTime)
{
    // Measured on steady_clock, which is independent of the platform clock.
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(GetParam().wait(40), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_GE(std::chrono::steady_clock::now() - before, 40ms);
}

INSTANTIATE_TEST_SUITE_P(RealClock, RealTimedWaits, ::testing::ValuesIn(kRealWaits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RealTime, ClockMovesForward)
{
    const auto before = platform::CurrentClock().Now();
    Sleep(2);
    EXPECT_GE(platform::CurrentClock().Now() - before, 2ms);
}

}  // namespace
