// SOCKADDR_BTH in either layout, told apart by the length that comes with it: 30 to 39 bytes
// is the desktop's packed layout, 40 and more the handheld's aligned one.
#pragma once

#include "platform/winsock/Winsock.h"

namespace platform::winsock {

struct BthAddress {
    USHORT addressFamily = AF_BTH;
    BTH_ADDR btAddr = 0;
    GUID serviceClassId = GUID_NULL;
    ULONG port = 0;
};

// 0, or WSAEFAULT for a missing or too short address.
int ReadBthAddress(const sockaddr* name, int length, BthAddress& address);
// Writes the layout that *length has room for and sets *length to its size; WSAEFAULT when
// there is no room for either.
int WriteBthAddress(const BthAddress& address, sockaddr* name, int* length);

}  // namespace platform::winsock
