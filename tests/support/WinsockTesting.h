// What the Winsock and radio tests share: a fixture with a private air and Winsock started,
// and short forms of the calls that the tests make again and again.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/PrivateAir.h"
#include "platform/winsock/Winsock.h"
#include "tests/support/SdpFixtures.h"

namespace quorrin::test {

inline constexpr BTH_ADDR OWN_ADDRESS = 0x00A1A1A1A1A1;

class WinsockTest : public testing::Test {
protected:
    WinsockTest();

    platform::testing::PrivateAir air_{OWN_ADDRESS, "own device"};
};

// socket() and bind() to the channel (0: the stack's choice) in the desktop layout.
SOCKET BoundSocket(ULONG port = 0);
ULONG ChannelOf(SOCKET s);
SOCKADDR_BTH_DESKTOP AddressOf(BTH_ADDR device, ULONG port);
int Connect(SOCKET s, BTH_ADDR device, ULONG port);

// WSASetServiceW with a record block; the handle the stack gave comes back through handle.
int SetService(WSAESETSERVICEOP operation, const Bytes& record, ULONG& handle);

struct Found {
    std::optional<std::u16string> name;
    std::optional<SOCKADDR_BTH_DESKTOP> address;
    int addressLength = 0;
};
// Begins a lookup, reads every result with a roomy buffer and ends it. The error of the begin
// call, or of a next call that fails with anything but WSA_E_NO_MORE, lands in error.
std::vector<Found> Inquire(int& error);
std::vector<Found> SearchServices(BTH_ADDR device, const GUID& uuid, int& error);

// The restrictions of a search of one device's services that hold uuid; the query points into
// uuid and into context, which takes the device's address text.
WSAQUERYSETW ServiceSearchQuery(BTH_ADDR device, GUID& uuid, WCHAR (&context)[64]);

}  // namespace quorrin::test
