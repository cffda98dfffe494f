/*
 * Converts between BthAddress and the two SOCKADDR_BTH layouts, and the length the caller gives
 * picks the layout. Reading copies sizeof(Layout) bytes into a local layout object before it takes
 * the fields, so the caller's bytes need no particular alignment. Writing fills a zero-initialised
 * layout and copies it out whole, so any padding goes out as zeros.
 */
#include "platform/winsock/BluetoothAddress.h"

#include <cstring>

namespace platform::winsock {

namespace {

// Layout must have the four fields named below; exactly sizeof(Layout) bytes are read from bytes.
template <typename Layout>
BthAddress FromLayout(const void* bytes)
{
    Layout layout;
    std::memcpy(&layout, bytes, sizeof layout);
    return {layout.addressFamily, layout.btAddr, layout.serviceClassId, layout.port};
}

template <typename Layout>
int ToLayout(const BthAddress& address, void* bytes)
{
    Layout layout{};
    layout.addressFamily = address.addressFamily;
    layout.btAddr = address.btAddr;
    layout.serviceClassId = address.serviceClassId;
    layout.port = address.port;
    std::memcpy(bytes, &layout, sizeof layout);
    // The size written, which WriteBthAddress stores as the caller's new length.
    return static_cast<int>(sizeof layout);
}

}  // namespace

int ReadBthAddress(const sockaddr* name, int length, BthAddress& address)
{
    if (name == nullptr || length < static_cast<int>(sizeof(SOCKADDR_BTH_DESKTOP))) {
        return WSAEFAULT;
    }
    // A length of at least the handheld size picks that layout. A length from the desktop size up
    // to just below the handheld size is read as the desktop layout. Bytes past the chosen layout
    // are ignored.
    address = length >= static_cast<int>(sizeof(SOCKADDR_BTH_HANDHELD)) ? FromLayout<SOCKADDR_BTH_HANDHELD>(name)
                                                                        : FromLayout<SOCKADDR_BTH_DESKTOP>(name);
    return 0;
}

int WriteBthAddress(const BthAddress& address, sockaddr* name, int* length)
{
    // When *length is too short for either layout, it is left unchanged.
    if (name == nullptr || length == nullptr || *length < static_cast<int>(sizeof(SOCKADDR_BTH_DESKTOP))) {
        return WSAEFAULT;
    }
    *length = *length >= static_cast<int>(sizeof(SOCKADDR_BTH_HANDHELD))
                  ? ToLayout<SOCKADDR_BTH_HANDHELD>(address, name)
                  : ToLayout<SOCKADDR_BTH_DESKTOP>(address, name);
    return 0;
}

}  // namespace platform::winsock
