/*
 * Tests how one running CVibrationServer handles its connections on a private air. Each test sends
 * bytes through the fixture's channel, then waits on three things: the recorded vibrator switches,
 * the recorded message boxes, and the count of running platform threads. SetUp starts the server
 * and requires that it has published a channel. TearDown stops and destroys the server and waits
 * until no platform thread runs, so that one test's threads never reach the counts of the next.
 */
#include <memory>

#include "ServerFixture.h"
#include "platform/kernel/KernelObject.h"
#include "platform/testing/OpenSockets.h"
#include "platform/winsock/WinsockFaults.h"

namespace {

using namespace quorrin::test;

class ServerConnections : public ServerOnPrivateAir {
protected:
    void SetUp() override
    {
        ServerOnPrivateAir::SetUp();
        // Channel() returns -1 unless exactly one record is published and it names a channel, so
        // the assertion below also checks that Start published its record.
        server_ = std::make_unique<CVibrationServer>();
        server_->Start(address_);
        ASSERT_GE(Channel(), 1);
    }
    void TearDown() override
    {
        // A test may already have destroyed the server without stopping it, so Stop is called only
        // on one still held.
        if (server_) {
            server_->Stop();
        }
        server_.reset();
        WaitUntil([] { return platform::RunningThreadCount() == 0; });
        ServerOnPrivateAir::TearDown();
    }

    // One thread may remain, because the accept thread of a running server keeps going between
    // connections.
    static bool AllPlayersDone() { return platform::RunningThreadCount() <= 1; }

    // Sends one pattern and waits until its connection has been read and its player has ended.
    bool SendAndWaitUntilPlayed(const std::string& bytes)
    {
        // The read count taken before sending makes the wait need a new read on this connection;
        // without it AllPlayersDone could hold before the player had even begun.
        const std::size_t reads = platform::winsock::WinsockCallCounts().recv;
        return Send(bytes) && WaitUntil([&] { return platform::winsock::WinsockCallCounts().recv > reads; }) &&
               WaitUntil(AllPlayersDone);
    }

    std::unique_ptr<CVibrationServer> server_;
};

TEST_F(ServerConnections, APatternPlaysAndTheConnectionGoes)
{
    ASSERT_TRUE(Send("SS"));
    // Each symbol in this pattern gives one switch on and one off, so the two symbols give 4
    // switches.
    ASSERT_TRUE(WaitUntil([] { return Switches() == 4; }));
    EXPECT_TRUE(WaitUntil(AllPlayersDone));
    EXPECT_EQ(platform::testing::OpenSocketCount(), 1u);  // the listening socket alone
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ServerConnections, APeerThatClosesWithoutSendingIsReportedAndNothingPlays)
{
    // An empty send opens a connection and closes it without sending anything.
    ASSERT_TRUE(Send(""));
    ASSERT_TRUE(boxes_.WaitForBoxes(1));
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"Connection was closed"});
    EXPECT_EQ(boxes_.Boxes()[0].caption, u"Error");
    // The box is shown from a server thread, not from the thread that runs the test.
    EXPECT_NE(boxes_.Boxes()[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(WaitUntil(AllPlayersDone));
    EXPECT_EQ(Switches(), 0u);
}

TEST_F(ServerConnections, AFailedReceiveShowsTheWinsockError)
{
    platform::winsock::SetWinsockFaults({.recvError = 10054});
    ASSERT_TRUE(Send("S"));
    ASSERT_TRUE(boxes_.WaitForBoxes(1));
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"Error occurred, code 10054"});
    // The faults are cleared before the wait, so any later read in this test or its teardown
    // succeeds.
    platform::winsock::SetWinsockFaults({});
    EXPECT_TRUE(WaitUntil(AllPlayersDone));
    EXPECT_EQ(Switches(), 0u);
}

TEST_F(ServerConnections, OneReadOfAtMost255BytesIsThePattern)
{
    // Bytes other than the symbols take no time, so one pulse tells which bytes were played.
    const std::string filler(254, 'x');
    // Traced: 254 filler bytes plus "S" make 255 bytes and give 2 switches; with "xS" the S is the
    // 256th byte and is never read; a leading zero plays nothing; "S\0S" plays only the first S.
    const struct {
        const char* name;
        std::string bytes;
        std::size_t switches;
    } cases[] = {
        {"255 bytes play whole", filler + "S", 2},
        {"the 256th byte is not played", filler + "xS", 0},
        {"a zero first byte plays nothing", std::string("\0SS", 3), 0},
        {"a zero byte ends the pattern", std::string("S\0S", 3), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vibrator is reset in each case, so the switch count belongs to that case alone.
        platform::ResetVibrator();
        ASSERT_TRUE(SendAndWaitUntilPlayed(c.bytes));
        EXPECT_EQ(Switches(), c.switches);
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ServerConnections, APatternPlayingWhileStopRunsPlaysToItsEnd)
{
    ASSERT_TRUE(Send("LSL"));
    ASSERT_TRUE(WaitUntil([] { return Switches() >= 1; }));
    server_->Stop();
    // "LSL" gives 6 switches; Stop comes after the first switch, and the pattern still plays to
    // its end.
    EXPECT_TRUE(WaitUntil([] { return Switches() == 6; }));
}

TEST_F(ServerConnections, AConnectionAcceptedBeforeStopWhoseBytesComeLaterStillPlays)
{
    const int connection = OpenConnection();
    ASSERT_GE(connection, 0);
    // Two running threads mean the accept thread and a connection thread that is waiting to read.
    ASSERT_TRUE(WaitUntil([] { return platform::RunningThreadCount() >= 2; }));  // accepted, reading
    server_->Stop();
    // The bytes arrive only after Stop has returned, and they are still played.
    ASSERT_EQ(::write(connection, "S", 1), 1);
    ::close(connection);
    EXPECT_TRUE(WaitUntil([] { return Switches() == 2; }));
}

TEST_F(ServerConnections, ADestroyedServerLeavesItsThreadsRunningSafely)
{
    const int connection = OpenConnection();
    ASSERT_GE(connection, 0);
    ASSERT_TRUE(Send("LL"));
    ASSERT_TRUE(WaitUntil([] { return Switches() >= 1; }));
    server_.reset();  // as when the dialog ends by a cancel alone: not stopped
    // Destroying the server without Stop leaves its record published and the radio mode at "2".
    EXPECT_EQ(RecordCount(), 1u);
    EXPECT_EQ(Mode(), "2");
    ASSERT_EQ(::write(connection, "S", 1), 1);
    ::close(connection);
    EXPECT_TRUE(WaitUntil([] { return Switches() == 6; }));
    EXPECT_TRUE(WaitUntil([] { return platform::RunningThreadCount() == 0; }));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
