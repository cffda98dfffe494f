/*
 * Checks that AfxSocketInit asks Winsock for version 1.1 and leaves it started only when that
 * version can be had. Fault settings stand in for what the startup call reports, and the start
 * count shows whether Winsock was left started.
 */
#include <gtest/gtest.h>

#include "platform/framework/AfxSock.h"
#include "platform/winsock/WinsockFaults.h"

namespace {

struct StartCase {
    const char* name;
    int startupError;
    WORD offeredVersion;
    BOOL started;
    int lastError;
};

TEST(SocketInit, StartsWinsockAtVersionOneOneOrNotAtAll)
{
    const StartCase cases[] = {
        {"offered 2.2", 0, 0x0202, TRUE, 0},
        {"offered 1.1", 0, 0x0101, TRUE, 0},
        {"offered only 1.0", 0, 0x0001, FALSE, WSAVERNOTSUPPORTED},
        {"not ready", WSASYSNOTREADY, 0x0202, FALSE, 0},
    };
    for (const StartCase& start : cases) {
        // Counters and faults are cleared per case so each case starts from an unstarted Winsock.
        platform::winsock::ResetWinsock();
        platform::winsock::SetWinsockFaults(
            {.startupError = start.startupError, .offeredVersion = start.offeredVersion});
        WSASetLastError(0);
        WSADATA data{};
        // An offer of 2.2 still yields version 1.1; an offer of only 1.0 fails with
        // WSAVERNOTSUPPORTED and leaves no start behind.
        EXPECT_EQ(AfxSocketInit(&data), start.started) << start.name;
        EXPECT_EQ(platform::winsock::WinsockStartCount(), start.started ? 1 : 0) << start.name;
        EXPECT_EQ(WSAGetLastError(), start.lastError) << start.name;
        if (start.started) {
            EXPECT_EQ(data.wVersion, MAKEWORD(1, 1)) << start.name;
        }
    }
}

TEST(SocketInit, NeedsNoDataOfTheCallers)
{
    // Called without a WSADATA, it still starts Winsock exactly once.
    EXPECT_TRUE(AfxSocketInit());
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 1);
    EXPECT_EQ(platform::winsock::WinsockCallCounts().startup, 1u);
}

}  // namespace
