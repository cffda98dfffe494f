// Winsock's fault settings and its record of calls: the world in which its calls fail, and what
// the programs did with it. Every failure is off until a test turns it on; it then holds for
// every call until ResetWinsock() (or new settings without it).
#pragma once

#include <cstddef>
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

// Calls made since the last ResetWinsock(), failed ones included.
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
    // The registration block of the last WSASetServiceW that registered, as it was handed over.
    std::vector<BYTE> registeredBlock;
};

// What the calls were handed since the last ResetWinsock(), in call order, failed calls included.
struct WinsockArguments {
    std::vector<WORD> startupVersions;
    std::vector<DWORD> lookupBeginFlags;
    std::vector<DWORD> lookupNextFlags;
    std::vector<DWORD> lookupNextBufferLengths;  // as the caller gave them, before any answer
    std::vector<WSAQUERYSETW> setServiceQuerySets;  // shallow copies: the pointers are the caller's
    // The address bytes of every connect, as many as its length gave, up to the largest layout.
    std::vector<std::vector<BYTE>> connectAddresses;
};

void SetWinsockFaults(const WinsockFaults& faults);
// The normal world again, the call counts cleared, every socket and lookup closed and Winsock
// not started.
void ResetWinsock();
WinsockCalls WinsockCallCounts();
WinsockArguments WinsockCallArguments();
// Successful WSAStartup calls not yet balanced by WSACleanup.
int WinsockStartCount();

}  // namespace platform::winsock
