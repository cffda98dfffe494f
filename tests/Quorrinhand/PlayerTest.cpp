/*
 * Runs CVibrationServer::PlayerThreadProc directly on jobs built as the server builds them, with
 * the fixture's virtual clock and vibrator recording standing in for time and hardware. Each test
 * checks the on and off edges and the time taken for a pattern. The last test starts the player on
 * its own thread under a manual clock, so it can set the cancel event while the player sleeps
 * inside a pulse.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "Quorrinhand/VibrationServer.h"
#include "VibratorFixture.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelObject.h"

namespace {

using namespace quorrin::test;

using namespace std::chrono_literals;

// Each test gets a fresh cancel event, and every job gets its own duplicate of it.
class Player : public VibratorOnVirtualTime {
protected:
    void SetUp() override
    {
        VibratorOnVirtualTime::SetUp();
        // Manual-reset and initially unset, so once set it stays set for every job that waits on
        // it.
        cancel_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    }
    void TearDown() override
    {
        CloseHandle(cancel_);
        VibratorOnVirtualTime::TearDown();
    }

    // A job as the connection handling hands it over: from the C heap, with its own handle of
    // the cancel signal.
    PlaybackJob* NewJob(const std::string& pattern)
    {
        auto* job = static_cast<PlaybackJob*>(std::malloc(sizeof(PlaybackJob)));
        DuplicateHandle(GetCurrentProcess(), cancel_, GetCurrentProcess(), &job->hCancelEvent, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        // Zeroing the whole array first leaves the pattern zero-terminated after its copied bytes.
        std::memset(job->pattern, 0, sizeof job->pattern);
        std::memcpy(job->pattern, pattern.data(), pattern.size());
        return job;
    }

    // Runs the player on the calling thread, so the clock and edges are final when Play returns;
    // the player must return 0.
    void Play(const std::string& pattern) { EXPECT_EQ(CVibrationServer::PlayerThreadProc(NewJob(pattern)), 0u); }

    HANDLE cancel_ = nullptr;
};

TEST_F(Player, OkPlaysItsMorseRhythmIn5000Ms)
{
    Play(PATTERN_OK);
    // An L is 600 ms on and 200 ms off, an S is 200 ms on and 200 ms off. The three Ls end their
    // rests at 2400, then 600 ms pass silently before 3000, and the final L's rest ends at 4800 +
    // 200 = 5000.
    const std::vector<Edge> expected = {{0, true},    {600, false},  {800, true},  {1400, false},
                                        {1600, true}, {2200, false}, {3000, true}, {3600, false},
                                        {3800, true}, {4000, false}, {4200, true}, {4800, false}};
    EXPECT_EQ(Edges(), expected);
    EXPECT_EQ(NowMs(), 5000);
}

TEST_F(Player, FixedPatternsTakeTheirNominalTime)
{
    const struct {
        const char* pattern;
        long long ms;
        std::size_t pulses;
    } cases[] = {{PATTERN_NIL, 5200, 8}, {PATTERN_END, 4400, 6}, {"W", 1400, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        // Clears the edges between cases but not the clock, so each case measures from its own
        // start.
        platform::ResetVibrator();
        const long long start = NowMs();
        Play(c.pattern);
        EXPECT_EQ(NowMs() - start, c.ms) << c.pattern;
        EXPECT_EQ(Edges().size(), 2 * c.pulses) << c.pattern;
    }
}

TEST_F(Player, ShortThenWordGapIsSilentFor1600Ms)
{
    Play("SW");
    EXPECT_EQ(Edges(), (std::vector<Edge>{{0, true}, {200, false}}));
    EXPECT_EQ(NowMs(), 1800);
}

TEST_F(Player, OtherBytesTakeNoTime)
{
    Play("SxS");
    const auto withByte = Edges();
    const long long withByteMs = NowMs();
    platform::ResetVibrator();
    const long long start = NowMs();
    Play("SS");
    // "SxS" must take exactly as long as "SS", which is 2 × (200 + 200) = 800 ms.
    EXPECT_EQ(NowMs() - start, withByteMs);
    ASSERT_EQ(Edges().size(), withByte.size());
    EXPECT_EQ(withByteMs, 800);
    // Lower-case letters, control bytes, 0xFF and spaces add nothing: the time since start is
    // still 800 ms after this pattern.
    Play("s\x01\xFFl w p");
    EXPECT_EQ(NowMs() - start, 800);
}

TEST_F(Player, CancelSetBeforeTheStartPlaysNothing)
{
    SetEvent(cancel_);
    // Counted before Play duplicates the event inside NewJob, so equal counts afterwards mean the
    // job's duplicate was closed.
    const std::size_t handles = platform::OpenHandleCount();
    Play(PATTERN_OK);
    EXPECT_TRUE(Edges().empty());
    EXPECT_EQ(NowMs(), 0);
    EXPECT_EQ(platform::OpenHandleCount(), handles);  // the job's own handle is closed
}

TEST_F(Player, PulseThatFailsLeavesOnlyTheRests)
{
    platform::SetVibratorFaults({.ledCount = 0});
    Play(PATTERN_OK);
    EXPECT_TRUE(Edges().empty());
    // The six pulses of PATTERN_OK fail, but their six 200 ms rests and the 600 ms gap still pass:
    // 1200 + 600 = 1800.
    EXPECT_EQ(NowMs(), 6 * 200 + 600);
}

TEST(PlayerOnManualTime, CancelDuringALongLetsTheLongAndItsRestFinish)
{
    const platform::testing::VibratorRecording recording;
    // A manual clock moves only on Advance, so the player's sleeps stay pending until the test
    // releases them.
    platform::testing::VirtualClock clock(platform::testing::VirtualClock::Mode::Manual);
    platform::SetClock(&clock);
    HANDLE cancel = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    auto* job = static_cast<PlaybackJob*>(std::malloc(sizeof(PlaybackJob)));
    DuplicateHandle(GetCurrentProcess(), cancel, GetCurrentProcess(), &job->hCancelEvent, 0, FALSE, 0);
    std::strcpy(job->pattern, "LS");
    HANDLE player = CreateThread(nullptr, 0, CVibrationServer::PlayerThreadProc, job, 0, nullptr);

    // The first sleep is the long pulse's 600 ms, so the cancel below lands in the middle of it.
    ASSERT_TRUE(clock.WaitForSleepers(1));  // inside the long pulse
    SetEvent(cancel);
    // Covers the remaining sleeps; only 600 ms and the 200 ms rest are requested, so the S after
    // the cancel never plays.
    clock.Advance(5000ms);
    ASSERT_EQ(WaitForSingleObject(player, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(clock.Sleeps(), (std::vector<platform::Milliseconds>{600ms, 200ms}));
    const auto switches = platform::VibratorSwitches();
    ASSERT_EQ(switches.size(), 2u);
    // The long pulse still ends on time at 600 ms, switched off, not cut short by the cancel.
    EXPECT_EQ(switches[1].time, 600ms);
    EXPECT_FALSE(switches[1].on);

    CloseHandle(player);
    CloseHandle(cancel);
    platform::SetClock(nullptr);
}

}  // namespace
