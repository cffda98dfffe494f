// socket, bind, getsockname, listen and closesocket.
#include <cstdint>

#include "platform/radio/Radio.h"
#include "platform/winsock/BluetoothAddress.h"
#include "platform/winsock/SocketTable.h"
#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockErrors.h"
#include "platform/winsock/WinsockState.h"

using platform::winsock::BeginCall;
using platform::winsock::Fail;
using platform::winsock::FailFromErrno;
using platform::winsock::SocketEntry;
using platform::winsock::SocketTable;
using Calls = platform::winsock::WinsockCalls;
using Faults = platform::winsock::WinsockFaults;

SOCKET socket(int addressFamily, int type, int protocol)
{
    // The checks run in order and the first failure wins: AF_INET with SOCK_DGRAM gives
    // WSAEAFNOSUPPORT, not WSAESOCKTNOSUPPORT.
    int error = BeginCall(&Calls::socket, &Faults::socketError);
    if (error == 0 && addressFamily != AF_BTH) {
        error = WSAEAFNOSUPPORT;
    } else if (error == 0 && type != SOCK_STREAM) {
        error = WSAESOCKTNOSUPPORT;
    } else if (error == 0 && protocol != BTHPROTO_RFCOMM) {
        error = WSAEPROTONOSUPPORT;
    }
    if (error != 0) {
        Fail(error);
        return INVALID_SOCKET;
    }
    // A new entry starts Fresh with no endpoint; it gets one from bind or from connect.
    return SocketTable::Insert(std::make_shared<SocketEntry>());
}

namespace {

// The address a bind asks for: this device (or any, 0) and a channel, 0 for the stack's choice.
int CheckBindAddress(const sockaddr* name, int nameLength, int& channel)
{
    platform::winsock::BthAddress address;
    if (const int error = platform::winsock::ReadBthAddress(name, nameLength, address); error != 0) {
        return error;
    }
    if (address.addressFamily != AF_BTH) {
        return WSAEAFNOSUPPORT;
    }
    // Only the upper bound is checked here, so port 0 passes through as channel 0.
    if (address.port > BT_PORT_MAX) {
        return WSAEINVAL;
    }
    // A nonzero address must equal this device's own; 0 skips the radio query altogether.
    if (address.btAddr != 0) {
        std::uint64_t own = 0;
        if (const int error = platform::radio::LocalAddress(own); error != 0) {
            return platform::winsock::WsaErrorFromErrno(error);
        }
        if (address.btAddr != own) {
            return WSAEADDRNOTAVAIL;
        }
    }
    channel = static_cast<int>(address.port);
    return 0;
}

}  // namespace

int bind(SOCKET s, const sockaddr* name, int nameLength)
{
    if (const int error = BeginCall(&Calls::bind, &Faults::bindError); error != 0) {
        return Fail(error);
    }
    const auto entry = SocketTable::Find(s);
    if (!entry) {
        return Fail(WSAENOTSOCK);
    }
    int channel = 0;
    // The address is checked before the entry's lock is taken, so the radio query in
    // CheckBindAddress never runs under it.
    if (const int error = CheckBindAddress(name, nameLength, channel); error != 0) {
        return Fail(error);
    }
    std::lock_guard lock(entry->mutex);
    // Only a Fresh socket binds: a second bind, or a bind after connect, fails with WSAEINVAL and
    // leaves the existing endpoint.
    if (entry->state != SocketEntry::State::Fresh) {
        return Fail(WSAEINVAL);
    }
    // BindRfcomm fills entry->listener; the state moves to Bound only when it succeeds, so a
    // failed bind leaves the socket Fresh.
    if (const int error = platform::radio::BindRfcomm(channel, entry->listener); error != 0) {
        return FailFromErrno(error);
    }
    entry->state = SocketEntry::State::Bound;
    return 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLength)
{
    if (const int error = BeginCall(&Calls::getsockname, &Faults::getsocknameError); error != 0) {
        return Fail(error);
    }
    const auto entry = SocketTable::Find(s);
    if (!entry) {
        return Fail(WSAENOTSOCK);
    }
    platform::winsock::BthAddress address;
    {
        std::lock_guard lock(entry->mutex);
        if (entry->state == SocketEntry::State::Fresh) {
            return Fail(WSAEINVAL);
        }
        // A socket without a listener, such as a connecting or connected one, reports port 0.
        address.port = entry->listener ? static_cast<ULONG>(entry->listener->Channel()) : 0;
    }
    std::uint64_t own = 0;
    // The entry's lock is released first, so the radio query does not hold the entry.
    if (const int error = platform::radio::LocalAddress(own); error != 0) {
        return FailFromErrno(error);
    }
    address.btAddr = own;
    if (const int error = platform::winsock::WriteBthAddress(address, name, nameLength); error != 0) {
        return Fail(error);
    }
    return 0;
}

int listen(SOCKET s, int backlog)
{
    if (const int error = BeginCall(&Calls::listen, &Faults::listenError); error != 0) {
        return Fail(error);
    }
    const auto entry = SocketTable::Find(s);
    if (!entry) {
        return Fail(WSAENOTSOCK);
    }
    std::lock_guard lock(entry->mutex);
    // Bound and Listening both go on, so listen on a listening socket calls StartListening again;
    // Fresh fails with WSAEINVAL.
    switch (entry->state) {
    case SocketEntry::State::Bound:
    case SocketEntry::State::Listening:
        break;
    case SocketEntry::State::Connecting:
    case SocketEntry::State::Connected:
        return Fail(WSAEISCONN);
    default:
        return Fail(WSAEINVAL);
    }
    // The listener is set in both states that reach here; a backlog of 0 or below is raised to 1.
    if (const int error = entry->listener->StartListening(backlog > 0 ? backlog : 1); error != 0) {
        return FailFromErrno(error);
    }
    entry->state = SocketEntry::State::Listening;
    return 0;
}

int closesocket(SOCKET s)
{
    if (const int error = BeginCall(&Calls::closesocket); error != 0) {
        return Fail(error);
    }
    // Removed from the table first, so no later Find returns it; threads already inside a call
    // keep their shared_ptr, and the entry is freed when the last one lets go.
    const auto entry = SocketTable::Remove(s);
    if (!entry) {
        return Fail(WSAENOTSOCK);
    }
    // Close wakes those threads, for example an accept waiting on the listener, rather than
    // freeing the endpoint under them.
    entry->Close();
    return 0;
}
