// A thousand connections from ten peers at once against one vibration server. The accept thread
// takes at most one connection a poll, so on the real clock this would take at least fifty
// seconds; on virtual time the polls follow each other at once and the run takes a second or two.
// The same load against the Quorrinhand program on the real clock is in bench/bench_delivery.

#include "platform/winsock/WinsockFaults.h"
#include "tests/Quorrinhand/ServerOnVirtualTime.h"
#include "tests/support/PeerSocket.h"

namespace {

using namespace quorrin::test;

using ManyConnections = ServerOnVirtualTime;

TEST_F(ManyConnections, AThousandConnectionsFromTenPeersAllPlayAndLeaveNothingBehind)
{
    constexpr std::size_t kPeers = 10;
    constexpr std::size_t kConnectionsEach = 100;
    constexpr std::size_t kConnections = kPeers * kConnectionsEach;
    const std::string channel = ChannelPath();
    EXPECT_EQ(SendFromPeersAtOnce(channel, "S", kPeers, kConnectionsEach), kConnections);
    // A peer is done once its bytes are in the socket; the server may still have to take them.
    // Each "S" switches the vibrator on and off once, so the switches count the patterns played.
    EXPECT_TRUE(WaitUntil([] { return Switches() == 2 * kConnections; })) << Switches() << " switches";
    EXPECT_TRUE(WaitUntil([] { return ServingThreads() == 0; }));
    const auto calls = platform::winsock::WinsockCallCounts();
    EXPECT_EQ(calls.accept, kConnections);
    EXPECT_EQ(calls.recv, kConnections);
    EXPECT_TRUE(boxes_.Boxes().empty());

    StopAndDestroyServer();
    ExpectNothingLeftBehind();
}

}  // namespace
