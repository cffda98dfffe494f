/*
 * Tests WSAStartup and WSACleanup: how a version is agreed, how nested starts are counted against
 * cleanups, how every other call is refused with WSANOTINITIALISED before a start, and how the
 * last error is kept per thread. SetWinsockFaults sets the version offered and a startup error to
 * inject. WinsockStartCount and WinsockCallCounts read back the library's counters. The tests
 * count on starting with Winsock not started and no fault set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockFaults.h"

namespace {

using platform::winsock::WinsockCallCounts;
using platform::winsock::WinsockStartCount;

struct VersionCase {
    WORD offered;
    WORD requested;
    int result;
    // Expected wVersion; it is checked only when result is 0.
    WORD granted;
};

class WinsockVersions : public testing::TestWithParam<VersionCase> {};

TEST_P(WinsockVersions, GrantsTheVersionAskedForAtMostTheOffered)
{
    platform::winsock::SetWinsockFaults({.offeredVersion = GetParam().offered});
    WSADATA data{};
    ASSERT_EQ(WSAStartup(GetParam().requested, &data), GetParam().result);
    if (GetParam().result == 0) {
        EXPECT_EQ(data.wVersion, GetParam().granted);
        EXPECT_EQ(data.wHighVersion, GetParam().offered);
    }
    EXPECT_EQ(WinsockStartCount(), GetParam().result == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, WinsockVersions,
                         testing::Values(VersionCase{0x0202, MAKEWORD(1, 1), 0, MAKEWORD(1, 1)},
                                         VersionCase{0x0202, MAKEWORD(2, 2), 0, MAKEWORD(2, 2)},
                                         VersionCase{0x0202, MAKEWORD(2, 0), 0, MAKEWORD(2, 0)},
                                         VersionCase{0x0202, MAKEWORD(3, 0), 0, MAKEWORD(2, 2)},
                                         VersionCase{0x0202, MAKEWORD(2, 3), 0, MAKEWORD(2, 2)},
                                         VersionCase{0x0202, MAKEWORD(1, 0), WSAVERNOTSUPPORTED, 0},
                                         VersionCase{0x0202, MAKEWORD(0, 9), WSAVERNOTSUPPORTED, 0},
                                         VersionCase{MAKEWORD(1, 0), MAKEWORD(1, 1), 0, MAKEWORD(1, 0)},
                                         VersionCase{MAKEWORD(2, 0), MAKEWORD(2, 2), 0, MAKEWORD(2, 0)}),
                         [](const auto& info) {
                             // MAKEWORD puts the major number in the low byte, so 0x0202 gives
                             // "2_2" and MAKEWORD(1, 1) gives "1_1", as in
                             // "Offered2_2Requested1_1".
                             const auto version = [](WORD word) {
                                 return std::to_string(LOBYTE(word)) + "_" + std::to_string(HIBYTE(word));
                             };
                             return "Offered" + version(info.param.offered) + "Requested" +
                                    version(info.param.requested);
                         });

TEST(WinsockStartup, StartsNestAndEachCleanupBalancesOne)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    // A second start nests on the first, whatever version it asks for.
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
    EXPECT_EQ(WinsockStartCount(), 2);
    EXPECT_EQ(WSACleanup(), 0);
    EXPECT_EQ(WinsockStartCount(), 1);
    // After one cleanup the count is 1, and sockets can still be made.
    EXPECT_NE(socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM), INVALID_SOCKET) << "the outer start still holds";
    EXPECT_EQ(WSACleanup(), 0);
    // A cleanup with no start left fails with WSANOTINITIALISED, and the count stays at 0 instead
    // of going negative.
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(WinsockStartCount(), 0);
}

TEST(WinsockStartup, AStartThatFailsIsNotCounted)
{
    platform::winsock::SetWinsockFaults({.startupError = WSASYSNOTREADY});
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), WSASYSNOTREADY);
    // The injected error is returned even with a null data pointer, so the fault is checked before
    // the pointer is.
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSASYSNOTREADY);
    EXPECT_EQ(WinsockStartCount(), 0);
    // Call counts record attempts, failed ones included, while the start count records only
    // successes.
    EXPECT_EQ(WinsockCallCounts().startup, 2u);
    EXPECT_EQ(WinsockCallCounts().cleanup, 0u);
    platform::winsock::SetWinsockFaults({});
    // With the fault gone, a null data pointer gives WSAEFAULT, and that start is not counted
    // either.
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), nullptr), WSAEFAULT);
    EXPECT_EQ(WinsockStartCount(), 0);
}

TEST(WinsockStartup, EveryCallButTheStartNeedsWinsockStarted)
{
    SOCKADDR_BTH_DESKTOP address{};
    auto* name = reinterpret_cast<sockaddr*>(&address);
    int length = sizeof address;
    char bytes[4];
    fd_set set;
    FD_ZERO(&set);
    FD_SET(0x200, &set);
    WSAQUERYSETW query{};
    HANDLE lookup = nullptr;
    DWORD size = 0;
    WCHAR text[32];
    // Before any start, every call here must fail with WSANOTINITIALISED, whatever its arguments.
    // The handle 0x200, the null lookup handle and the empty query are never looked at beyond
    // that.
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"socket", [] { return socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM) == INVALID_SOCKET; }},
        {"bind", [&] { return bind(0x200, name, length) == SOCKET_ERROR; }},
        {"getsockname", [&] { return getsockname(0x200, name, &length) == SOCKET_ERROR; }},
        {"listen", [] { return listen(0x200, 5) == SOCKET_ERROR; }},
        {"accept", [] { return accept(0x200, nullptr, nullptr) == INVALID_SOCKET; }},
        {"connect", [&] { return connect(0x200, name, length) == SOCKET_ERROR; }},
        {"send", [&] { return send(0x200, bytes, 1, 0) == SOCKET_ERROR; }},
        {"recv", [&] { return recv(0x200, bytes, 1, 0) == SOCKET_ERROR; }},
        {"select", [&] { return select(0, &set, nullptr, nullptr, nullptr) == SOCKET_ERROR; }},
        {"closesocket", [] { return closesocket(0x200) == SOCKET_ERROR; }},
        {"WSACleanup", [] { return WSACleanup() == SOCKET_ERROR; }},
        {"WSASetServiceW", [&] { return WSASetServiceW(&query, RNRSERVICE_REGISTER, 0) == SOCKET_ERROR; }},
        {"WSALookupServiceBeginW",
         [&] { return WSALookupServiceBeginW(&query, LUP_CONTAINERS, &lookup) == SOCKET_ERROR; }},
        {"WSALookupServiceNextW", [&] { return WSALookupServiceNextW(lookup, 0, &size, &query) == SOCKET_ERROR; }},
        {"WSALookupServiceEnd", [&] { return WSALookupServiceEnd(lookup) == SOCKET_ERROR; }},
        {"WSAAddressToStringW",
         [&] { return WSAAddressToStringW(name, sizeof address, nullptr, text, &size) == SOCKET_ERROR; }},
    };
    for (const auto& [call, fails] : calls) {
        // Cleared first, so a code left over from the previous call cannot pass the check.
        WSASetLastError(0);
        EXPECT_TRUE(fails()) << call;
        EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED) << call;
    }
}

TEST(WinsockStartup, TheLastErrorIsKeptPerThread)
{
    WSASetLastError(WSAEINVAL);
    std::thread other([] {
        // A new thread starts with a last error of 0, not the WSAEINVAL set on the main thread.
        EXPECT_EQ(WSAGetLastError(), 0);
        EXPECT_EQ(closesocket(0x200), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    });
    other.join();
    // The other thread's WSANOTINITIALISED did not replace this thread's code.
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

}  // namespace
