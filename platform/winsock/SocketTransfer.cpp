// accept, connect, send and recv.
#include <algorithm>
#include <vector>

#include "platform/kernel/Clock.h"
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

namespace {

// The connected stream of s, or nullptr with the error.
platform::radio::RfcommStream* ConnectedStream(const std::shared_ptr<SocketEntry>& entry, int& error)
{
    if (!entry) {
        error = WSAENOTSOCK;
        return nullptr;
    }
    std::lock_guard lock(entry->mutex);
    if (entry->state != SocketEntry::State::Connected) {
        error = WSAENOTCONN;
        return nullptr;
    }
    // The raw pointer stays valid while the caller holds entry, since a stream once set stays
    // until the entry goes.
    return entry->stream.get();
}

// A call on fd that may block. The thread waits outside the clock until fd is ready, and makes
// the call, which then takes what is there, only once the clock counts it as running again.
template <typename Call>
int BlockingCall(int fd, bool writing, Call call)
{
    const std::vector<platform::radio::PollRequest> wanted{{fd, !writing, writing}};
    const auto isReady = [&wanted] {
        // The request is copied for each poll because PollReadiness writes the readable and
        // writable results into it.
        auto request = wanted;
        // A poll with no wait; an error from PollReadiness counts as ready too, so the call runs
        // and reports the failure itself.
        return platform::radio::PollReadiness(request, 0) != 0 || request[0].readable || request[0].writable;
    };
    platform::CurrentClock().WaitOutside(isReady, [&wanted] {
        auto request = wanted;
        // The blocking poll with no time limit, run while the thread waits outside the clock.
        platform::radio::PollReadiness(request, -1);
    });
    return call();
}

// The peer's address is not known on the air; the caller gets an address of the family only.
int WritePeerAddress(sockaddr* address, int* addressLength)
{
    // With neither pointer there is nothing to fill; otherwise the address written is a default
    // BthAddress.
    if (address == nullptr && addressLength == nullptr) {
        return 0;
    }
    return platform::winsock::WriteBthAddress({}, address, addressLength);
}

}  // namespace

SOCKET accept(SOCKET s, sockaddr* address, int* addressLength)
{
    const auto fail = [](int error) {
        Fail(error);
        return INVALID_SOCKET;
    };
    if (const int error = BeginCall(&Calls::accept, &Faults::acceptError); error != 0) {
        return fail(error);
    }
    const auto entry = SocketTable::Find(s);
    if (!entry) {
        return fail(WSAENOTSOCK);
    }
    platform::radio::RfcommListener* listener = nullptr;
    {
        std::lock_guard lock(entry->mutex);
        // Only a Listening socket accepts; the listener pointer is read under the lock and then
        // used without it while the accept blocks.
        if (entry->state != SocketEntry::State::Listening) {
            return fail(WSAEINVAL);
        }
        listener = entry->listener.get();
    }
    // The caller's buffer is checked before the wait, so a too-short length fails with WSAEFAULT
    // at once rather than after a connection is taken.
    if (address != nullptr &&
        (addressLength == nullptr || *addressLength < static_cast<int>(sizeof(SOCKADDR_BTH_DESKTOP)))) {
        return fail(WSAEFAULT);
    }
    auto accepted = std::make_shared<SocketEntry>();
    const int error = BlockingCall(listener->Fd(), false, [&] { return listener->Accept(accepted->stream); });
    if (error != 0) {
        // If closesocket ran during the wait, the failure is reported as WSAEINTR whatever error
        // the listener gave.
        return fail(entry->closed ? WSAEINTR : platform::winsock::WsaErrorFromErrno(error));
    }
    // Set Connected before Insert, so no other thread can find the new socket in another state.
    accepted->state = SocketEntry::State::Connected;
    WritePeerAddress(address, addressLength);
    return SocketTable::Insert(std::move(accepted));
}

namespace {

int CheckConnectAddress(const sockaddr* name, int nameLength, platform::winsock::BthAddress& address)
{
    if (const int error = platform::winsock::ReadBthAddress(name, nameLength, address); error != 0) {
        return error;
    }
    if (address.addressFamily != AF_BTH) {
        return WSAEAFNOSUPPORT;
    }
    // Unlike bind, the port must lie in BT_PORT_MIN..BT_PORT_MAX; a port outside fails with
    // WSAEINVAL.
    return address.port >= BT_PORT_MIN && address.port <= BT_PORT_MAX ? 0 : WSAEINVAL;
}

void RecordConnectAddress(const sockaddr* name, int nameLength)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(name);
    // At most sizeof(SOCKADDR_BTH_HANDHELD) bytes are kept: a negative length keeps none, as does
    // a null name, and a longer one is cut to that size.
    const int kept = name != nullptr ? std::clamp(nameLength, 0, static_cast<int>(sizeof(SOCKADDR_BTH_HANDHELD))) : 0;
    platform::winsock::RecordCall(&platform::winsock::WinsockArguments::connectAddresses,
                                  [&] { return std::vector<BYTE>(bytes, bytes + kept); });
}

// Moves a fresh socket to Connecting, so that one connect runs at a time.
int StartConnecting(SocketEntry& entry)
{
    std::lock_guard lock(entry.mutex);
    switch (entry.state) {
    case SocketEntry::State::Fresh:
        entry.state = SocketEntry::State::Connecting;
        return 0;
    case SocketEntry::State::Connected:
        return WSAEISCONN;
    case SocketEntry::State::Connecting:
        return WSAEALREADY;
    // Bound and Listening sockets cannot connect.
    default:
        return WSAEINVAL;
    }
}

}  // namespace

int connect(SOCKET s, const sockaddr* name, int nameLength)
{
    // Recorded before BeginCall and all checks, so failed connects are recorded too.
    RecordConnectAddress(name, nameLength);
    if (const int error = BeginCall(&Calls::connect, &Faults::connectError); error != 0) {
        return Fail(error);
    }
    const auto entry = SocketTable::Find(s);
    if (!entry) {
        return Fail(WSAENOTSOCK);
    }
    platform::winsock::BthAddress address;
    if (const int error = CheckConnectAddress(name, nameLength, address); error != 0) {
        return Fail(error);
    }
    // The state becomes Connecting under the lock, so a second connect on the same socket
    // meanwhile fails with WSAEALREADY.
    if (const int error = StartConnecting(*entry); error != 0) {
        return Fail(error);
    }
    std::unique_ptr<platform::radio::RfcommStream> stream;
    // The connection is made without the entry's lock, so closesocket and other calls are not held
    // up by it.
    const int error = platform::radio::ConnectRfcomm(address.btAddr, static_cast<int>(address.port), stream);
    std::lock_guard lock(entry->mutex);
    if (error != 0) {
        // A failed connect goes back to Fresh, so the socket may try again.
        entry->state = SocketEntry::State::Fresh;
        return FailFromErrno(error);
    }
    entry->stream = std::move(stream);
    entry->state = SocketEntry::State::Connected;
    // If closesocket ran during the connect, Close may have found no stream yet; shutting it here
    // keeps the new stream from outliving the close.
    if (entry->closed) {
        entry->stream->Shutdown();
    }
    return 0;
}

namespace {

// send and recv alike: the checks of the call, then move does the transfer on the stream.
template <typename Move>
int Transfer(SOCKET s, const void* buffer, int length, int flags, std::size_t Calls::*counter, int Faults::*fault,
             Move move)
{
    if (const int error = BeginCall(counter, fault); error != 0) {
        return Fail(error);
    }
    int error = 0;
    const auto entry = SocketTable::Find(s);
    platform::radio::RfcommStream* stream = ConnectedStream(entry, error);
    if (stream == nullptr) {
        return Fail(error);
    }
    // Checks come in this order: socket and connection, then buffer and length, then flags; a null
    // buffer passes only with length 0.
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return Fail(WSAEFAULT);
    }
    if (flags != 0) {
        return Fail(WSAEOPNOTSUPP);
    }
    std::size_t moved = 0;
    // move runs the blocking send or receive; the count it reports is returned as is.
    if (const int moveError = move(*stream, static_cast<std::size_t>(length), moved); moveError != 0) {
        return FailFromErrno(moveError);
    }
    return static_cast<int>(moved);
}

}  // namespace

int send(SOCKET s, const char* buffer, int length, int flags)
{
    return Transfer(s, buffer, length, flags, &Calls::send, &Faults::sendError,
                    [buffer](platform::radio::RfcommStream& stream, std::size_t count, std::size_t& sent) {
                        // writing is true, so the wait is for the stream to become writable.
                        return BlockingCall(stream.Fd(), true, [&] { return stream.Send(buffer, count, sent); });
                    });
}

int recv(SOCKET s, char* buffer, int length, int flags)
{
    return Transfer(s, buffer, length, flags, &Calls::recv, &Faults::recvError,
                    [buffer](platform::radio::RfcommStream& stream, std::size_t count, std::size_t& received) {
                        // The wait is for readable data before Receive runs.
                        return BlockingCall(stream.Fd(), false,
                                            [&] { return stream.Receive(buffer, count, received); });
                    });
}
