/*
 * Tests select over the emulated Bluetooth sockets: how the fd_set macros treat duplicates and
 * capacity, how select cuts a read set down to its ready sockets, and how time-outs pass on a
 * virtual or the real clock. The Select fixture binds and listens one socket in SetUp.
 * PollListening refills readable_ with only that socket before each call, because select
 * overwrites the set with what is ready. Connections arrive through SendToChannel on the fixture's
 * air_ path, aimed at the listener's channel. The waiting cases run select on a thread of its own,
 * so a wait that is never woken fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "platform/kernel/Clock.h"
#include "platform/testing/RadioPeer.h"
#include "platform/testing/VirtualClock.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;

// FD_SET on a handle already in the set adds no second entry, so three inserts leave a count of 2.
// FD_CLR moves the remaining entry down to slot 0. Of the 100 later inserts only 63 fit beside it:
// the set stops at FD_SETSIZE entries and drops the rest without error.
TEST(SocketSets, HoldEachSocketOnceAndAtMostSixtyFour)
{
    fd_set set;
    FD_ZERO(&set);
    EXPECT_EQ(set.fd_count, 0u);
    FD_SET(0x200, &set);
    FD_SET(0x200, &set);
    FD_SET(0x204, &set);
    EXPECT_EQ(set.fd_count, 2u);
    EXPECT_EQ(set.fd_array[0], 0x200u);
    EXPECT_TRUE(FD_ISSET(0x204, &set));
    FD_CLR(0x200, &set);
    EXPECT_EQ(set.fd_count, 1u);
    EXPECT_EQ(set.fd_array[0], 0x204u);
    EXPECT_FALSE(FD_ISSET(0x200, &set));
    for (SOCKET s = 0x300; s < 0x300 + 100; ++s) {
        FD_SET(s, &set);
    }
    EXPECT_EQ(set.fd_count, static_cast<UINT>(FD_SETSIZE));
    EXPECT_EQ(FD_SETSIZE, 64u);
}

class Select : public WinsockTest {
protected:
    void SetUp() override
    {
        listening_ = BoundSocket();
        ASSERT_EQ(listen(listening_, 5), 0);
    }

    // Every select in these tests passes 0 as its first argument, so the sets' own counts decide
    // what is polled. On return readable_ holds only the ready sockets, which is why it is rebuilt
    // here on every call.
    int PollListening(const timeval* timeout)
    {
        FD_ZERO(&readable_);
        FD_SET(listening_, &readable_);
        return select(0, &readable_, nullptr, nullptr, timeout);
    }

    // Bound to a channel and listening with backlog 5 once SetUp has run; each test uses it as its
    // only listener.
    SOCKET listening_ = INVALID_SOCKET;
    fd_set readable_{};
};

TEST_F(Select, ReportsAPendingConnectionAndKeepsOnlyReadySockets)
{
    const timeval now = {0, 0};
    // A zero time-out polls and returns at once; with nothing pending the set comes back empty.
    EXPECT_EQ(PollListening(&now), 0);
    EXPECT_EQ(readable_.fd_count, 0u);
    ASSERT_TRUE(platform::testing::SendToChannel(air_.Path(), OWN_ADDRESS, ChannelOf(listening_), "LSL"));
    // The idle socket is bound but never listens, so it has nothing to report and must be dropped
    // from the set, leaving only the listener.
    const SOCKET idle = BoundSocket();
    FD_ZERO(&readable_);
    FD_SET(idle, &readable_);
    FD_SET(listening_, &readable_);
    EXPECT_EQ(select(0, &readable_, nullptr, nullptr, &now), 1);
    ASSERT_EQ(readable_.fd_count, 1u);
    EXPECT_EQ(readable_.fd_array[0], listening_);
    const SOCKET connection = accept(listening_, nullptr, nullptr);
    ASSERT_NE(connection, INVALID_SOCKET);
    FD_ZERO(&readable_);
    FD_SET(connection, &readable_);
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(connection, &writable);
    // The result is the total across both sets: the accepted connection counts once as readable
    // because the sent bytes wait there, and once as writable.
    EXPECT_EQ(select(0, &readable_, &writable, nullptr, nullptr), 2) << "data waits, and a connection takes writes";
}

TEST_F(Select, ATimeOutPassesOnTheVirtualClock)
{
    platform::testing::VirtualClock clock;
    // Keeps the virtual clock installed for this test only; the destructor puts nullptr back when
    // the scope ends, so later tests run on the real clock.
    struct ClockInstalled {
        explicit ClockInstalled(platform::Clock* clock) { platform::SetClock(clock); }
        ~ClockInstalled() { platform::SetClock(nullptr); }
    } installed(&clock);
    // One second plus 500000 microseconds: the time-out must move the virtual clock forward by
    // exactly 1500 ms, and nothing arrives, so select returns 0.
    const timeval wait = {1, 500000};
    EXPECT_EQ(PollListening(&wait), 0);
    EXPECT_EQ(clock.Now(), platform::Milliseconds(1500));
    const timeval now = {0, 0};
    EXPECT_EQ(PollListening(&now), 0);
    EXPECT_EQ(clock.Now(), platform::Milliseconds(1500)) << "a zero time-out does not wait";
}

TEST_F(Select, ATimeOutOnTheRealClockLastsItsTime)
{
    // 40000 microseconds is 40 ms; the check is only a lower bound, because real sleeps may
    // overrun.
    const timeval wait = {0, 40000};
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(PollListening(&wait), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(40));
}

TEST_F(Select, AWaitEndsWhenAConnectionComes)
{
    // The connection is already pending before select starts, so the 30-second wait returns 1
    // instead of running out.
    ASSERT_TRUE(platform::testing::SendToChannel(air_.Path(), OWN_ADDRESS, ChannelOf(listening_), "S"));
    const timeval wait = {30, 0};
    EXPECT_EQ(PollListening(&wait), 1);
}

struct WaitCase {
    const char* name;
    // Empty means a null time-out pointer is passed to select.
    std::optional<timeval> timeout;  // none: wait for ever
};

class SelectWaiting : public Select, public testing::WithParamInterface<WaitCase> {};

// The connection comes while select waits. The wait runs on a thread of its own, so that a
// select that is never woken fails the test instead of hanging it.
TEST_P(SelectWaiting, EndsWhenAConnectionComesDuringTheWait)
{
    // The promise lives in a shared_ptr that the thread also holds, so a waiter detached on
    // failure still owns the promise it will later set.
    auto result = std::make_shared<std::promise<int>>();
    std::future<int> ready = result->get_future();
    std::thread waiter([this, result] {
        const auto& timeout = GetParam().timeout;
        result->set_value(PollListening(timeout ? &*timeout : nullptr));
    });
    // Gives the waiter time to enter select. If it has not yet done so, the connection is simply
    // pending when select starts, and the result is still 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(platform::testing::SendToChannel(air_.Path(), OWN_ADDRESS, ChannelOf(listening_), "S"));
    if (ready.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // Joining a thread stuck in select would hang the run, so the thread is let go and the
        // test fails instead.
        waiter.detach();
        FAIL() << "select was not woken by the connection";
    }
    waiter.join();
    EXPECT_EQ(ready.get(), 1);
}

INSTANTIATE_TEST_SUITE_P(Timeouts, SelectWaiting,
                         testing::Values(WaitCase{"WithinATimeOut", timeval{30, 0}}, WaitCase{"ForEver", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Select, Refusals)
{
    // A negative seconds field is refused with WSAEINVAL before anything is polled.
    const timeval negative = {-1, 0};
    EXPECT_EQ(PollListening(&negative), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    const timeval now = {0, 0};
    // Three null sets also give WSAEINVAL.
    EXPECT_EQ(select(0, nullptr, nullptr, nullptr, &now), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    fd_set unknown;
    FD_ZERO(&unknown);
    // 0x7777 was never handed out by socket or accept, so select reports WSAENOTSOCK for it.
    FD_SET(0x7777, &unknown);
    EXPECT_EQ(select(0, &unknown, nullptr, nullptr, &now), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

}  // namespace
