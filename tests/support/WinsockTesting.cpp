/*
 * Test helpers over the Winsock Bluetooth calls: they make and bind RFCOMM sockets, build
 * addresses, register or remove SDP records, and run lookups. Inquire and SearchServices build a
 * query and pass it to ReadAll, which runs the begin, next and end steps and gathers each result.
 * Failures come back as return values or error codes, or are recorded with EXPECT, rather than
 * thrown.
 */
#include "tests/support/WinsockTesting.h"

#include <cstring>

namespace quorrin::test {

WinsockTest::WinsockTest()
{
    WSADATA data;
    // Asks for Winsock 2.2. A failure is recorded by gtest and the fixture still goes on.
    EXPECT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
}

SOCKET BoundSocket(ULONG port)
{
    const SOCKET s = socket(AF_BTH, SOCK_STREAM, BTHPROTO_RFCOMM);
    // Binds on local device address 0 at the given port.
    const SOCKADDR_BTH_DESKTOP address = AddressOf(0, port);
    // Gives INVALID_SOCKET when either creating the socket or binding it fails.
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return INVALID_SOCKET;
    }
    return s;
}

ULONG ChannelOf(SOCKET s)
{
    SOCKADDR_BTH_DESKTOP address{};
    int length = sizeof address;
    // getsockname reports the channel the socket is actually bound to.
    EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&address), &length), 0);
    return address.port;
}

SOCKADDR_BTH_DESKTOP AddressOf(BTH_ADDR device, ULONG port)
{
    SOCKADDR_BTH_DESKTOP address{};
    address.addressFamily = AF_BTH;
    address.btAddr = device;
    address.port = port;
    return address;
}

int Connect(SOCKET s, BTH_ADDR device, ULONG port)
{
    const SOCKADDR_BTH_DESKTOP address = AddressOf(device, port);
    return connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

int SetService(WSAESETSERVICEOP operation, const Bytes& record, ULONG& handle)
{
    // The blob is one block: the fixed BTHNS_SETBLOB fields up to pRecord, then the record bytes
    // right after. A 55-byte record gives a block of header + 55 bytes.
    constexpr std::size_t header = offsetof(BTHNS_SETBLOB, pRecord);
    std::vector<BYTE> block(header + record.size());
    // The blob points at version and at the caller's handle, so both must outlive WSASetServiceW.
    // Passing the handle by reference lets the call read or fill it.
    ULONG version = BTH_SDP_VERSION;
    BTHNS_SETBLOB fields{};
    fields.pSdpVersion = &version;
    fields.pRecordHandle = &handle;
    fields.ulRecordLength = static_cast<ULONG>(record.size());
    std::memcpy(block.data(), &fields, header);
    std::memcpy(block.data() + header, record.data(), record.size());
    BLOB blob = {static_cast<ULONG>(block.size()), block.data()};
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    query.lpBlob = &blob;
    return WSASetServiceW(&query, operation, 0);
}

namespace {

// Stopping with WSA_E_NO_MORE counts as success and sets error to 0. Any other failure keeps its
// code, and the results gathered so far are still returned.
std::vector<Found> ReadAll(WSAQUERYSETW& query, DWORD beginFlags, int& error)
{
    std::vector<Found> found;
    HANDLE lookup = nullptr;
    error = 0;
    if (WSALookupServiceBeginW(&query, beginFlags, &lookup) != 0) {
        error = WSAGetLastError();
        return found;
    }
    // The buffer is aligned for WSAQUERYSETW so it can be used as one. length is reset each round
    // because WSALookupServiceNextW writes to it.
    alignas(WSAQUERYSETW) BYTE buffer[4096];
    for (;;) {
        DWORD length = sizeof buffer;
        auto* result = reinterpret_cast<WSAQUERYSETW*>(buffer);
        if (WSALookupServiceNextW(lookup, LUP_RETURN_NAME | LUP_RETURN_TYPE | LUP_RETURN_ADDR, &length, result) != 0) {
            error = WSAGetLastError() == WSA_E_NO_MORE ? 0 : WSAGetLastError();
            break;
        }
        Found item;
        if (result->lpszServiceInstanceName != nullptr) {
            item.name = result->lpszServiceInstanceName;
        }
        if (result->dwNumberOfCsAddrs > 0) {
            SOCKADDR_BTH_DESKTOP address;
            // Only the first address is kept. The length the lookup reported is stored beside it.
            std::memcpy(&address, result->lpcsaBuffer[0].RemoteAddr.lpSockaddr, sizeof address);
            item.address = address;
            item.addressLength = result->lpcsaBuffer[0].RemoteAddr.iSockaddrLength;
        }
        found.push_back(item);
    }
    EXPECT_EQ(WSALookupServiceEnd(lookup), 0);
    return found;
}

}  // namespace

std::vector<Found> Inquire(int& error)
{
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    // LUP_CONTAINERS asks for devices rather than services, and LUP_FLUSHCACHE asks for a fresh
    // inquiry rather than cached results.
    return ReadAll(query, LUP_CONTAINERS | LUP_FLUSHCACHE, error);
}

std::vector<Found> SearchServices(BTH_ADDR device, const GUID& uuid, int& error)
{
    // The query holds pointers to a non-const GUID and to the context text, so both are locals
    // here that live until ReadAll returns.
    GUID wanted = uuid;
    WCHAR context[64];
    WSAQUERYSETW query = ServiceSearchQuery(device, wanted, context);
    return ReadAll(query, LUP_FLUSHCACHE | LUP_RETURN_TYPE | LUP_RETURN_ADDR, error);
}

// The caller must keep uuid and context alive as long as the query is in use. The context gets the
// device address as text, at most 64 wide characters.
WSAQUERYSETW ServiceSearchQuery(BTH_ADDR device, GUID& uuid, WCHAR (&context)[64])
{
    SOCKADDR_BTH_DESKTOP address = AddressOf(device, 0);
    DWORD length = 64;
    EXPECT_EQ(WSAAddressToStringW(reinterpret_cast<sockaddr*>(&address), sizeof address, nullptr, context, &length), 0);
    WSAQUERYSETW query{};
    query.dwSize = sizeof query;
    query.dwNameSpace = NS_BTH;
    query.lpServiceClassId = &uuid;
    query.lpszContext = context;
    return query;
}

}  // namespace quorrin::test
