// Peers that send garbage, nothing, far more than a pattern, or hold a connection open without
// sending: each is dealt with on its own connection thread, and the server goes on serving.
#include <memory>
#include <random>
#include <vector>

#include "platform/kernel/KernelObject.h"
#include "platform/winsock/WinsockFaults.h"
#include "tests/Quorrinhand/ServerOnVirtualTime.h"
#include "tests/support/PeerSocket.h"

namespace {

using namespace quorrin::test;

using HostilePeers = ServerOnVirtualTime;

// Bytes that are no symbol and no zero: they take no time and switch nothing.
std::string Garbage(std::size_t length)
{
    std::mt19937 random(20240607);
    std::string bytes;
    while (bytes.size() < length) {
        const char byte = static_cast<char>(random() % 256);
        if (byte != 0 && byte != 'S' && byte != 'L' && byte != 'P' && byte != 'W') {
            bytes += byte;
        }
    }
    return bytes;
}

std::size_t Reads()
{
    return platform::winsock::WinsockCallCounts().recv;
}

TEST_F(HostilePeers, EachIsDealtWithWhileHeldConnectionsWaitAndTheServerServesOthers)
{
    const std::string channel = ChannelPath();
    std::vector<std::unique_ptr<PeerSocket>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<PeerSocket>(channel));
        ASSERT_TRUE(held.back()->Connected());
    }
    ASSERT_TRUE(WaitUntil([] { return ServingThreads() == 3 && Reads() == 3; }))
        << "each held connection has its thread, waiting in its read";

    const struct {
        const char* peer;
        std::string bytes;
        std::size_t switches;
        std::size_t boxes;
    } cases[] = {
        {"garbage plays as nothing", Garbage(200), 0, 0},
        {"garbage around a symbol plays the symbol", Garbage(100) + "S" + Garbage(100), 2, 0},
        {"a zero byte ends the pattern", "S" + std::string(1, '\0') + "LLL", 2, 0},
        {"a peer that sends nothing is told of", "", 0, 1},
        {"only the first 255 bytes play", Garbage(255) + std::string(4000, 'S'), 0, 0},
        {"a megabyte plays its first 255 symbols", std::string(1 << 20, 'L'), 2 * 255, 0},
        {"a pattern after all that plays", "SS", 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peer);
        const std::size_t switchesBefore = Switches();
        const std::size_t boxesBefore = boxes_.Boxes().size();
        const std::size_t readsBefore = Reads();
        // The megabyte does not fit the socket: its send fails once the server has read its
        // pattern and closed the connection.
        SendOnce(channel, c.bytes);
        ASSERT_TRUE(WaitUntil([&] { return Reads() == readsBefore + 1 && ServingThreads() == 3; }));
        EXPECT_EQ(Switches() - switchesBefore, c.switches);
        EXPECT_EQ(boxes_.Boxes().size() - boxesBefore, c.boxes);
    }

    // The held connections outlive the server; each thread ends when its peer closes.
    StopAndDestroyServer();
    EXPECT_TRUE(WaitUntil([] { return platform::RunningThreadCount() == 3; })) << "the accept thread has ended";
    const std::size_t boxesBefore = boxes_.Boxes().size();
    held.clear();
    EXPECT_TRUE(boxes_.WaitForBoxes(boxesBefore + 3));
    for (const auto& text : boxes_.Texts()) {
        EXPECT_EQ(text, u"Connection was closed");
    }
    ExpectNothingLeftBehind();
}

}  // namespace
