// The server's timing on virtual time, to the millisecond. The test's thread is known to the
// clock, so time stands while it connects and sends and moves only while it sleeps: the accept
// thread polls at 0, 50, 100, ... ms from the server's start.
#include <unistd.h>

#include <map>

#include "ServerFixture.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelObject.h"
#include "tests/support/VirtualTime.h"

namespace {

using namespace quorrin::test;

using namespace std::chrono_literals;

long long Ms(platform::Duration time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
}

class ServerOnVirtualClock : public ServerOnPrivateAir {
protected:
    void SetUp() override
    {
        ServerOnPrivateAir::SetUp();
        platform::SetClock(&clock_);
        clock_.AddCallingThread();
        server_.emplace();
        server_->Start(address_);
        ASSERT_GE(Channel(), 1);
        channelPath_ = DevicePath() + "/rfcomm/" + std::to_string(Channel());
    }
    void TearDown() override
    {
        for (const auto& [id, fd] : connections_) {
            ::close(fd);
        }
        if (server_) {
            server_->Stop();
            server_.reset();
        }
        // The players end on virtual time.
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (platform::RunningThreadCount() > 0 && std::chrono::steady_clock::now() < limit) {
            Sleep(PULSE_UNIT_MS);
        }
        clock_.RemoveCallingThread();
        EXPECT_TRUE(time_.End()) << "every thread of the server ended on virtual time";
        ServerOnPrivateAir::TearDown();
    }

    void SleepUntil(long long ms) { Sleep(static_cast<DWORD>(ms - Ms(clock_.Now()))); }

    // Sends on the test's connection number id, opened at its first use without waiting for
    // room in the listener's queue; false when it could not be opened or the first send failed.
    // A later send may find the connection closed by the server.
    bool SendOn(int id, const std::string& bytes)
    {
        const auto found = connections_.find(id);
        if (found != connections_.end()) {
            SendRaw(found->second, bytes);
            return true;
        }
        const int fd = ConnectUnixSocketAtOnce(channelPath_);
        if (fd < 0) {
            return false;
        }
        connections_.emplace(id, fd);
        return SendRaw(fd, bytes);
    }

    static std::vector<long long> SwitchOnTimes()
    {
        std::vector<long long> times;
        for (const auto& change : platform::VibratorSwitches()) {
            if (change.on) {
                times.push_back(Ms(change.time));
            }
        }
        return times;
    }

    VirtualTime time_;
    platform::testing::VirtualClock& clock_ = time_.Clock();
    std::optional<CVibrationServer> server_;
    std::string channelPath_;
    std::map<int, int> connections_;
};

// What a peer sends when, and on which of its connections.
struct Step {
    long long atMs;
    int connection;
    std::string bytes;
};

struct AcceptCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<long long> switchedOnAtMs;
};

void PrintTo(const AcceptCase& c, std::ostream* out)
{
    *out << c.name;
}

const AcceptCase kAcceptCases[] = {
    {"AConnectionIsTakenAtTheNextPoll", {{1, 0, "S"}}, {50}},
    {"AConnectionJustAfterAPollWaitsForTheNext", {{51, 0, "S"}}, {100}},
    {"PollsGoOnEvery50ms", {{1001, 0, "S"}}, {1050}},
    {"ConnectionsWaitingTogetherAreTakenOneAPoll", {{1, 0, "S"}, {1, 1, "S"}, {1, 2, "S"}}, {50, 100, 150}},
    {"ALaterConnectionQueuesBehindTheWaitingOnes", {{1, 0, "S"}, {1, 1, "S"}, {120, 2, "S"}}, {50, 100, 150}},
    {"FiveWaitingConnectionsAreAllHeld",
     {{1, 0, "S"}, {1, 1, "S"}, {1, 2, "S"}, {1, 3, "S"}, {1, 4, "S"}},
     {50, 100, 150, 200, 250}},
    {"APatternSplitOverTwoSendsPlaysOnlyItsFirstPart", {{1, 0, "S"}, {101, 0, "L"}}, {50}},
};

class AcceptTimings : public ServerOnVirtualClock, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(AcceptTimings, EachPatternStartsWhenItsConnectionIsTaken)
{
    for (const Step& step : GetParam().steps) {
        SleepUntil(step.atMs);
        ASSERT_TRUE(SendOn(step.connection, step.bytes)) << "at " << step.atMs << " ms";
    }
    SleepUntil(3000);
    EXPECT_EQ(SwitchOnTimes(), GetParam().switchedOnAtMs) << ::testing::PrintToString(clock_.Sleeps());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Server, AcceptTimings, ::testing::ValuesIn(kAcceptCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ServerTimings = ServerOnVirtualClock;

TEST_F(ServerTimings, TwoPatternsHalfASecondApartPlayAtTheSameTime)
{
    SleepUntil(1);
    ASSERT_TRUE(SendOn(0, "LLL"));
    SleepUntil(501);
    ASSERT_TRUE(SendOn(1, "LLL"));
    SleepUntil(4000);
    std::vector<std::pair<long long, bool>> edges;
    for (const auto& change : platform::VibratorSwitches()) {
        edges.emplace_back(Ms(change.time), change.on);
    }
    // The first plays from 50 ms, the second from 550 ms: three longs of 600 ms, 200 ms apart.
    const std::vector<std::pair<long long, bool>> expected = {
        {50, true},    {550, true},  {650, false},  {850, true},  {1150, false}, {1350, true},
        {1450, false}, {1650, true}, {1950, false}, {2150, true}, {2250, false}, {2750, false},
    };
    EXPECT_EQ(edges, expected);
}

// Notes, from a thread of its own, whether the server still listens while Stop waits.
struct StopWatch {
    std::string channelPath;
    DWORD atMs;
    bool listening = false;
};

DWORD WatchTheChannel(LPVOID parameter)
{
    auto* watch = static_cast<StopWatch*>(parameter);
    Sleep(watch->atMs - GetTickCount());
    watch->listening = std::filesystem::exists(watch->channelPath);
    return 0;
}

TEST_F(ServerTimings, StopWaitsForTheAcceptThreadBeforeItClosesTheSocket)
{
    SleepUntil(1);
    StopWatch watch{channelPath_, 25};
    HANDLE watcher = CreateThread(nullptr, 0, WatchTheChannel, &watch, 0, nullptr);
    ASSERT_NE(watcher, nullptr);
    server_->Stop();
    EXPECT_EQ(Ms(clock_.Now()), 50) << "the accept thread ends at its next poll, and Stop with it";
    ASSERT_EQ(WaitForSingleObject(watcher, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(watch.listening) << "the socket is closed only after the wait";
    EXPECT_FALSE(std::filesystem::exists(channelPath_));
    EXPECT_EQ(RecordCount(), 0u);
    CloseHandle(watcher);
}

}  // namespace
