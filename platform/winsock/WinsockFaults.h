// Winsock's fault settings and its record of calls: which of its calls fail, and what the
// programs did with it (counted always, recorded only while a test asks). Every failure is off
// until a test sets it; it then holds for every call until new settings without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/kernel/WinDef.h"
#include "platform/winsock/Winsock.h"

namespace platform::winsock {

struct WinsockFaults {
    // WSAStartup returns this code (0: it starts).
    int startupError = 0;
    // The highest version this Winsock offers, as WSAStartup takes it (major in the low byte).
    WORD offeredVersion = 0x0202;
    // Each call fails with its code, as the last error (0: it works).
    int socketError = 0;
    int bindError = 0;
    int getsocknameError = 0;
    int listenError = 0;
    int selectError = 0;
    int acceptError = 0;
    int recvError = 0;
    int connectError = 0;
    int sendError = 0;
    int setServiceError = 0;
    int lookupBeginError = 0;
    int lookupNextError = 0;
    // WSALookupServiceNextW writes only the fields and bytes of its result, as a stack that
    // counts on the caller's zeroed block may: it clears nothing and ends no name with a zero.
    bool lookupNextWritesOnlyTheResult = false;
    // WSALookupServiceNextW gives each address with only this many of its bytes (0: all of them).
    int lookupAddressLength = 0;
};

// Calls made since the last ResetWinsock(), failed ones included; counted whether or not the
// calls are recorded.
struct WinsockCalls {
    std::size_t startup = 0;
    std::size_t cleanup = 0;
    std::size_t socket = 0;
    std::size_t bind = 0;
    std::size_t getsockname = 0;
    std::size_t listen = 0;
    std::size_t select = 0;
    std::size_t accept = 0;
    std::size_t recv = 0;
    std::size_t connect = 0;
    std::size_t send = 0;
    std::size_t closesocket = 0;
    std::size_t setService = 0;
    std::size_t lookupBegin = 0;
    std::size_t lookupNext = 0;
    std::size_t lookupEnd = 0;
    std::size_t addressToString = 0;
};

struct LookupNextCall {
    DWORD flags = 0;
    std::optional<DWORD> bufferLength;  // as the caller gave it, before any answer
    friend bool operator==(const LookupNextCall&, const LookupNextCall&) = default;
};

// A query set as it was handed over, copied whole: the caller's pointers are kept only as the
// addresses they held, to compare and never to read, and the block behind lpBlob is copied.
struct QuerySetRecord {
    WSAQUERYSETW fields{};  // every pointer null
    struct Addresses {
        std::uintptr_t serviceInstanceName, serviceClassId, version, comment, nsProviderId, context, protocols,
            queryString, csAddrs, blob;
    } addresses{};
    std::vector<BYTE> block;  // the cbSize bytes at lpBlob->pBlobData; empty without them
};

struct SetServiceCall {
    WSAESETSERVICEOP operation = RNRSERVICE_REGISTER;
    DWORD flags = 0;
    std::optional<QuerySetRecord> querySet;  // none for a null one
};

// What the calls were handed since recording was turned on or the last ResetWinsock(), one
// record a call, in call order, failed calls included.
struct WinsockArguments {
    std::vector<WORD> startupVersions;
    std::vector<DWORD> lookupBeginFlags;
    std::vector<LookupNextCall> lookupNexts;
    std::vector<SetServiceCall> setServices;
    // The address bytes of every connect, as many as its length gave, up to the largest layout.
    std::vector<std::vector<BYTE>> connectAddresses;
};

void SetWinsockFaults(const WinsockFaults& faults);
// Off unless a test turns it on: off, no call keeps anything of what it was handed, and turning
// it off drops the record.
void RecordWinsockCalls(bool on);
// No faults again, the call counts and the record cleared (recording stays as it was),
// every socket and lookup closed and Winsock not started.
void ResetWinsock();
WinsockCalls WinsockCallCounts();
WinsockArguments WinsockCallArguments();
// Successful WSAStartup calls not yet balanced by WSACleanup.
int WinsockStartCount();

}  // namespace platform::winsock
