/*
 * Exercises the emulated RFCOMM socket calls one by one: refusals in socket, bind and getsockname
 * in the two address layouts, choice of channel for port 0, connecting and moving bytes, waking a
 * blocked reader on close, counting open sockets and calls, and injected failures. Each test gets
 * a fresh WinsockTest fixture. Under the fixture's air_ path, each device has a folder in which a
 * bound channel shows up as a socket file at rfcomm/<channel>. RadioPeer objects stand up other
 * devices on the same path. BlocksIn reads /proc to see a thread really sleep in a system call
 * before the test acts on it.
 */
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <mutex>
#include <set>
#include <thread>

#include "platform/testing/OpenSockets.h"
#include "platform/testing/RadioPeer.h"
#include "platform/winsock/WinsockFaults.h"
#include "tests/support/WinsockTesting.h"

namespace {

using namespace quorrin::test;
using platform::testing::RadioPeer;

// No device holds this address until a RadioPeer takes it; the next two addresses serve the other
// peers in ConnectFailsWhenNobodyIsThere.
constexpr BTH_ADDR PEER_ADDRESS = 0x00C3C3C3C3C3;

class Sockets : public WinsockTest {};

// The kernel's word that the thread sleeps in one of the system calls: its number leads the
// thread's "syscall" file while it waits there. Real time, only as a bound.
bool BlocksIn(const std::atomic<pid_t>& thread, std::initializer_list<long> calls)
{
    // Polls every millisecond for at most 10 seconds, then reports that the thread never blocked.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        // An id of 0 means the thread has not stored its id yet.
        if (const pid_t id = thread.load(); id != 0) {
            std::ifstream file("/proc/self/task/" + std::to_string(id) + "/syscall");
            long number = -1;
            // Outside a system call the file does not begin with one of the wanted numbers, so
            // either the read fails or the lookup misses, and the loop tries again.
            if (file >> number && std::find(calls.begin(), calls.end(), number) != calls.end()) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

struct SocketCase {
    const char* name;
    int family;
    int type;
    int protocol;
    // The code WSAGetLastError must return after the refusal.
    int error;
};

class SocketRefusal : public Sockets, public testing::WithParamInterface<SocketCase> {};

TEST_P(SocketRefusal, NamesWhatIsNotOffered)
{
    EXPECT_EQ(socket(GetParam().family, GetParam().type, GetParam().protocol), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), GetParam().error);
    // A refused socket call must leave no socket open behind it.
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
}

// Each row changes one of AF_BTH, SOCK_STREAM and BTHPROTO_RFCOMM, and each changed argument has
// its own code: family, socket type, protocol.
INSTANTIATE_TEST_SUITE_P(
    Table, SocketRefusal,
    testing::Values(SocketCase{"InternetFamily", AF_INET, SOCK_STREAM, BTHPROTO_RFCOMM, WSAEAFNOSUPPORT},
                    SocketCase{"Datagrams", AF_BTH, SOCK_DGRAM, BTHPROTO_RFCOMM, WSAESOCKTNOSUPPORT},
                    SocketCase{"NoProtocol", AF_BTH, SOCK_STREAM, 0, WSAEPROTONOSUPPORT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sockets, BindsInTheHandheldLayoutAndReadsBackEitherLayout)
{
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    SOCKADDR_BTH_HANDHELD handheld{};
    handheld.addressFamily = AF_BTH;
    // A zeroed address (device 0, port 0) binds to this device's own address on the lowest free
    // channel, which is 1 in a fresh fixture.
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&handheld), sizeof handheld), 0);

    SOCKADDR_BTH_HANDHELD wide{};
    int length = sizeof wide;
    // The buffer length passed in decides the layout written back: 40 bytes for the handheld
    // layout here, 30 for the desktop one below, and the returned length says which was used.
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&wide), &length), 0);
    EXPECT_EQ(length, 40);
    EXPECT_EQ(wide.addressFamily, AF_BTH);
    EXPECT_EQ(wide.btAddr, OWN_ADDRESS);
    EXPECT_EQ(wide.port, 1u);

    SOCKADDR_BTH_DESKTOP packed{};
    length = sizeof packed;
    ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&packed), &length), 0);
    EXPECT_EQ(length, 30);
    EXPECT_EQ(BTH_ADDR{packed.btAddr}, OWN_ADDRESS);
    EXPECT_EQ(ULONG{packed.port}, 1u);

    // 29 bytes is one short of the smaller layout, so getsockname refuses with WSAEFAULT instead
    // of writing a partial address.
    length = 29;
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&packed), &length), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

TEST_F(Sockets, BindRefusals)
{
    // Holds channel 4, so that the "channel in use" row collides with it.
    const SOCKET taken = BoundSocket(4);
    ASSERT_NE(taken, INVALID_SOCKET);
    struct Case {
        const char* what;
        SOCKADDR_BTH_DESKTOP address;
        int length;
        int error;
    };
    SOCKADDR_BTH_DESKTOP otherFamily = AddressOf(0, 0);
    otherFamily.addressFamily = AF_INET;
    // Each row breaks a single rule and otherwise uses device 0 and a 30-byte length: 20 bytes is
    // too short, AF_INET is the wrong family, 31 lies past the last channel, the peer's address is
    // not this device, and 4 is taken.
    const Case cases[] = {
        {"short address", AddressOf(0, 0), 20, WSAEFAULT},
        {"other family", otherFamily, 30, WSAEAFNOSUPPORT},
        {"channel past 30", AddressOf(0, 31), 30, WSAEINVAL},
        {"another device's address", AddressOf(PEER_ADDRESS, 0), 30, WSAEADDRNOTAVAIL},
        {"channel in use", AddressOf(0, 4), 30, WSAEADDRINUSE},
    };
    for (const Case& c : cases) {
        const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
        EXPECT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&c.address), c.length), SOCKET_ERROR) << c.what;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.what;
        closesocket(s);
    }
    const SOCKADDR_BTH_DESKTOP own = AddressOf(OWN_ADDRESS, 0);
    // A socket that is already bound gets WSAEINVAL, even for a valid address.
    EXPECT_EQ(bind(taken, reinterpret_cast<const sockaddr*>(&own), sizeof own), SOCKET_ERROR) << "bound already";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // 0x12345 was never returned by socket here, so bind reports WSAENOTSOCK.
    EXPECT_EQ(bind(0x12345, reinterpret_cast<const sockaddr*>(&own), sizeof own), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

// Port zero hands out 1, 2 and 3 in order. Closing the second removes its socket file, and the
// next port-zero bind reuses 2 instead of moving on to 4.
TEST_F(Sockets, PortZeroTakesTheLowestFreeChannelAndClosingFreesIt)
{
    const SOCKET first = BoundSocket();
    const SOCKET second = BoundSocket();
    const SOCKET third = BoundSocket();
    EXPECT_EQ(ChannelOf(first), 1u);
    EXPECT_EQ(ChannelOf(second), 2u);
    EXPECT_EQ(ChannelOf(third), 3u);
    const std::string socketFile = air_.DevicePath(OWN_ADDRESS) + "/rfcomm/2";
    EXPECT_TRUE(std::filesystem::is_socket(socketFile));
    ASSERT_EQ(closesocket(second), 0);
    EXPECT_FALSE(std::filesystem::exists(socketFile));
    EXPECT_EQ(ChannelOf(BoundSocket()), 2u);
}

// Thirty binds must fill exactly channels 1 to 30, with no repeats because the set holds 30
// values. The 31st has no free channel and gets WSAEADDRINUSE, the same code as binding a taken
// channel.
TEST_F(Sockets, ThirtyChannelsAndNoMore)
{
    std::set<ULONG> channels;
    for (int count = 0; count < 30; ++count) {
        const SOCKET s = BoundSocket();
        ASSERT_NE(s, INVALID_SOCKET) << count;
        channels.insert(ChannelOf(s));
    }
    EXPECT_EQ(channels.size(), 30u);
    EXPECT_EQ(*channels.begin(), 1u);
    EXPECT_EQ(*channels.rbegin(), 30u);
    EXPECT_EQ(BoundSocket(), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEADDRINUSE);
}

TEST_F(Sockets, AStaleSocketFileIsAFreeChannel)
{
    ASSERT_EQ(ChannelOf(BoundSocket()), 1u);
    // Leaves a socket file at channel 2 that no live socket serves.
    ASSERT_TRUE(platform::testing::LeaveStaleSocket(air_.DevicePath(OWN_ADDRESS) + "/rfcomm/2"));
    const SOCKET s = BoundSocket();
    ASSERT_NE(s, INVALID_SOCKET);
    // The stale file counts as free: bind takes channel 2, and the connection sent there after
    // listen succeeds.
    EXPECT_EQ(ChannelOf(s), 2u);
    ASSERT_EQ(listen(s, 5), 0);
    EXPECT_TRUE(platform::testing::SendToChannel(air_.Path(), OWN_ADDRESS, 2, "S"));
}

TEST_F(Sockets, ThreadsBindingAtOnceGetDifferentChannels)
{
    std::mutex mutex;
    std::vector<ULONG> channels;
    std::vector<std::thread> threads;
    // 8 threads with 3 binds each make 24 channels. A failed bind records 0, which would break the
    // check on the lowest value.
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&] {
            for (int bindCount = 0; bindCount < 3; ++bindCount) {
                const SOCKET s = BoundSocket();
                const ULONG channel = s != INVALID_SOCKET ? ChannelOf(s) : 0;
                std::lock_guard lock(mutex);
                channels.push_back(channel);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::sort(channels.begin(), channels.end());
    // No two threads may get the same channel, and with 24 distinct values the lowest 1 and the
    // highest 24 mean channels 1 to 24 were each used once.
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end());
    EXPECT_EQ(channels.front(), 1u);
    EXPECT_EQ(channels.back(), 24u);
}

TEST_F(Sockets, TransferBetweenTwoSocketsOfThisDevice)
{
    const SOCKET listening = BoundSocket();
    ASSERT_EQ(listen(listening, 5), 0);
    const SOCKET client = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    ASSERT_EQ(Connect(client, OWN_ADDRESS, ChannelOf(listening)), 0);
    // The bytes are sent before accept runs, so the connection must hold them until the server
    // side takes it.
    EXPECT_EQ(send(client, "LLLPLSL", 7, 0), 7);
    SOCKADDR_BTH_HANDHELD peer{};
    int peerLength = sizeof peer;
    // A buffer of the handheld size gets the 40-byte layout for the peer address.
    const SOCKET server = accept(listening, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    ASSERT_NE(server, INVALID_SOCKET);
    EXPECT_EQ(peerLength, 40);
    EXPECT_EQ(peer.addressFamily, AF_BTH);
    char received[256] = {};
    EXPECT_EQ(recv(server, received, 255, 0), 7);
    EXPECT_STREQ(received, "LLLPLSL");
    EXPECT_EQ(closesocket(client), 0);
    // After the client closes, recv returns 0 as the end of the stream instead of an error.
    EXPECT_EQ(recv(server, received, 255, 0), 0) << "the peer closed";
    // The accepted socket is already connected, so connecting it again gives WSAEISCONN.
    EXPECT_EQ(Connect(server, OWN_ADDRESS, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEISCONN);
}

TEST_F(Sockets, ConnectFailsWhenNobodyIsThere)
{
    // The quiet peer never listens, the second peer listens but has its radio off, and the third
    // listens and then leaves range.
    RadioPeer quiet(air_.Path(), PEER_ADDRESS, "quiet peer", 1);
    RadioPeer off(air_.Path(), PEER_ADDRESS + 1, "peer with radio off", 0);
    off.Listen(1);
    RadioPeer gone(air_.Path(), PEER_ADDRESS + 2, "peer gone", 2);
    gone.Listen(1);
    gone.LeaveRange();
    struct Case {
        const char* what;
        BTH_ADDR device;
        ULONG port;
        int error;
    };
    // An unknown device and one that left range both give WSAEHOSTUNREACH. A radio that is off
    // gives WSAEHOSTDOWN, even though that peer listens on channel 1. A present device with no
    // listener gives WSAECONNREFUSED, and channel 0 is refused with WSAEINVAL.
    const Case cases[] = {
        {"no such device", 0x000000000BAD, 1, WSAEHOSTUNREACH},
        {"device out of range", PEER_ADDRESS + 2, 1, WSAEHOSTUNREACH},
        {"device whose radio is off", PEER_ADDRESS + 1, 1, WSAEHOSTDOWN},
        {"no listener on the channel", PEER_ADDRESS, 1, WSAECONNREFUSED},
        {"channel 0", PEER_ADDRESS, 0, WSAEINVAL},
    };
    for (const Case& c : cases) {
        const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
        EXPECT_EQ(Connect(s, c.device, c.port), SOCKET_ERROR) << c.what;
        EXPECT_EQ(WSAGetLastError(), c.error) << c.what;
        // A failed connect leaves the socket unconnected, so send reports WSAENOTCONN, and the
        // socket can still be closed normally.
        EXPECT_EQ(send(s, "S", 1, 0), SOCKET_ERROR) << c.what;
        EXPECT_EQ(WSAGetLastError(), WSAENOTCONN) << c.what;
        EXPECT_EQ(closesocket(s), 0);
    }
}

TEST_F(Sockets, ListeningSocketRefusesStreamCalls)
{
    const SOCKET listening = BoundSocket();
    char byte;
    // A bound socket that has not connected has no stream to read, so recv gives WSAENOTCONN.
    EXPECT_EQ(recv(listening, &byte, 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTCONN);
    EXPECT_EQ(accept(listening, nullptr, nullptr), INVALID_SOCKET) << "bound but not listening";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    ASSERT_EQ(listen(listening, 5), 0);
    // A socket that is listening may not also connect.
    EXPECT_EQ(Connect(listening, OWN_ADDRESS, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    const SOCKET fresh = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    EXPECT_EQ(listen(fresh, 5), SOCKET_ERROR) << "not bound";
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // A socket that was never bound gets WSAEINVAL, here with null buffer and length.
    EXPECT_EQ(getsockname(fresh, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(Sockets, ClosingWakesAThreadThatWaitsInRecv)
{
    const SOCKET listening = BoundSocket();
    ASSERT_EQ(listen(listening, 5), 0);
    const SOCKET client = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    // Channel 1 is the listener's, as the first port-zero bind in a fresh fixture.
    ASSERT_EQ(Connect(client, OWN_ADDRESS, 1), 0);
    const SOCKET server = accept(listening, nullptr, nullptr);
    std::atomic<pid_t> reader{0};
    int result = -2;
    std::thread reading([&] {
        // The thread stores its own id so that BlocksIn can watch it in /proc.
        reader = gettid();
        char byte;
        result = recv(server, &byte, 1, 0);
    });
    // recv waits for the stream to be readable before it reads.
    ASSERT_TRUE(BlocksIn(reader, {SYS_poll, SYS_ppoll, SYS_recvfrom})) << "the reader never reached its wait";
    // Closing happens only once the reader sleeps, so the close really wakes a blocked recv
    // instead of running before it.
    ASSERT_EQ(closesocket(server), 0);
    reading.join();
    EXPECT_EQ(result, 0) << "woken as by the end of the stream";
    // The handle is gone after the first close, so a second close reports WSAENOTSOCK.
    EXPECT_EQ(closesocket(server), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(Sockets, OpenSocketsAreCounted)
{
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    EXPECT_EQ(platform::testing::OpenSocketCount(), 1u);
    closesocket(s);
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
    // The counts show one socket call and one closesocket in this test, so they start from zero in
    // each fixture.
    EXPECT_EQ(platform::winsock::WinsockCallCounts().socket, 1u);
    EXPECT_EQ(platform::winsock::WinsockCallCounts().closesocket, 1u);
}

struct FaultCase {
    const char* call;
    // Member pointer that picks the one field of WinsockFaults this case sets.
    int platform::winsock::WinsockFaults::*fault;
    // Lets gtest print a case by its call name in failure messages.
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.call; }
};

class InjectedFaults : public Sockets, public testing::WithParamInterface<FaultCase> {};

// Each call on a listening pair of sockets, with only the given fault set.
TEST_P(InjectedFaults, TheCallFailsWithTheGivenCode)
{
    // The connection is made before any fault is set, so the fault hits only the call under test.
    const SOCKET listening = BoundSocket();
    ASSERT_EQ(listen(listening, 5), 0);
    const SOCKET client = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    ASSERT_EQ(Connect(client, OWN_ADDRESS, 1), 0);

    // A default WinsockFaults leaves every other field as it is by default, so only the chosen
    // field carries a code.
    platform::winsock::WinsockFaults faults;
    faults.*(GetParam().fault) = 10055;
    platform::winsock::SetWinsockFaults(faults);
    const SOCKADDR_BTH_DESKTOP any = AddressOf(0, 0);
    SOCKADDR_BTH_DESKTOP name{};
    int length = sizeof name;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(listening, &set);
    const timeval now = {0, 0};
    // Calls that return a SOCKET are mapped to SOCKET_ERROR on failure, so every branch compares
    // the same way.
    const std::string call = GetParam().call;
    int result = 0;
    if (call == "socket") {
        result = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM) == INVALID_SOCKET ? SOCKET_ERROR : 0;
    } else if (call == "bind") {
        result = bind(socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM), reinterpret_cast<const sockaddr*>(&any), 30);
    } else if (call == "getsockname") {
        result = getsockname(listening, reinterpret_cast<sockaddr*>(&name), &length);
    } else if (call == "listen") {
        result = listen(listening, 5);
    } else if (call == "select") {
        result = select(0, &set, nullptr, nullptr, &now);
    } else if (call == "accept") {
        // Connect above left a pending connection, so without the fault accept would succeed.
        result = accept(listening, nullptr, nullptr) == INVALID_SOCKET ? SOCKET_ERROR : 0;
    } else if (call == "connect") {
        result = Connect(socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM), OWN_ADDRESS, 1);
    } else if (call == "send") {
        result = send(client, "S", 1, 0);
    } else if (call == "recv") {
        char byte;
        // No data was ever sent to the client, so the fault has to fire before recv waits, or the
        // test would block here.
        result = recv(client, &byte, 1, 0);
    }
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), 10055);
    // Clearing the faults must leave the client's connection usable: the send after it succeeds.
    platform::winsock::SetWinsockFaults({});
    EXPECT_EQ(send(client, "S", 1, 0), 1) << "the faults are gone";
}

using Faults = platform::winsock::WinsockFaults;
// One case per field of WinsockFaults that the test reaches, each named after its call.
INSTANTIATE_TEST_SUITE_P(
    Calls, InjectedFaults,
    testing::Values(FaultCase{"socket", &Faults::socketError}, FaultCase{"bind", &Faults::bindError},
                    FaultCase{"getsockname", &Faults::getsocknameError}, FaultCase{"listen", &Faults::listenError},
                    FaultCase{"select", &Faults::selectError}, FaultCase{"accept", &Faults::acceptError},
                    FaultCase{"connect", &Faults::connectError}, FaultCase{"send", &Faults::sendError},
                    FaultCase{"recv", &Faults::recvError}),
    [](const auto& info) { return std::string(info.param.call); });

}  // namespace
