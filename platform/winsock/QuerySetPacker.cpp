/*
 * Packs one lookup result into the caller's WSAQUERYSETW buffer in two steps. Plan places a
 * CSADDR_INFO, its socket address and the name after the fixed structure. PackQuerySet writes them
 * only if the planned total fits. The total returned is the same whether or not anything was
 * written, so a caller can size its buffer from a first call and then call again. The fault
 * settings can shorten the socket address and skip clearing the buffer.
 */
#include "platform/winsock/QuerySetPacker.h"

#include <cstring>

namespace platform::winsock {

namespace {

constexpr std::size_t Align(std::size_t offset, std::size_t alignment)
{
    // Rounds offset up to a multiple of alignment: Align(13, 8) is 16, and Align(16, 8) stays 16.
    return (offset + alignment - 1) / alignment * alignment;
}

struct Layout {
    std::size_t addressInfo = 0;  // 0: no address
    std::size_t socketAddress = 0;
    std::size_t name = 0;  // 0: no name
    // Offsets count from the start of the buffer; with nothing added, the total is the
    // WSAQUERYSETW alone.
    std::size_t total = sizeof(WSAQUERYSETW);
};

// The search results carry the desktop's layout of the address, 30 bytes, unless the fault
// settings give fewer.
int AddressLength(const WinsockFaults& faults)
{
    constexpr int whole = sizeof(SOCKADDR_BTH_DESKTOP);
    // A fault length of 0 or less, or not below the full size, gives the full 30 bytes; a fault
    // length of 12 gives 12.
    return faults.lookupAddressLength > 0 && faults.lookupAddressLength < whole ? faults.lookupAddressLength : whole;
}

Layout Plan(const LookupResult& result, DWORD flags, const WinsockFaults& faults)
{
    Layout layout;
    // Each part is planned only when its LUP_RETURN_ flag is set and the result has that part. The
    // address comes first, then the name, each aligned after what went before.
    if ((flags & LUP_RETURN_ADDR) != 0 && result.address) {
        layout.addressInfo = Align(layout.total, alignof(CSADDR_INFO));
        layout.socketAddress = layout.addressInfo + sizeof(CSADDR_INFO);
        layout.total = layout.socketAddress + static_cast<std::size_t>(AddressLength(faults));
    }
    if ((flags & LUP_RETURN_NAME) != 0 && result.name) {
        layout.name = Align(layout.total, alignof(WCHAR));
        // The name's size counts its terminating null: a 5-character name takes 12 bytes.
        layout.total = layout.name + (result.name->size() + 1) * sizeof(WCHAR);
    }
    return layout;
}

}  // namespace

std::size_t PackQuerySet(const LookupResult& result, DWORD flags, WSAQUERYSETW* buffer, std::size_t capacity,
                         const WinsockFaults& faults)
{
    const Layout layout = Plan(result, flags, faults);
    if (buffer == nullptr || capacity < layout.total) {
        return layout.total;
    }
    auto* base = reinterpret_cast<BYTE*>(buffer);
    // Normally the whole planned region is zeroed first; under the fault setting the caller's old
    // bytes stay wherever nothing is written.
    const bool clears = !faults.lookupNextWritesOnlyTheResult;
    if (clears) {
        std::memset(base, 0, layout.total);
    }
    buffer->dwSize = sizeof(WSAQUERYSETW);
    buffer->dwNameSpace = NS_BTH;
    if (layout.addressInfo != 0) {
        SOCKADDR_BTH_DESKTOP whole;
        int length = sizeof whole;
        // The address is written whole into a local desktop layout, which always has room for it.
        // Then only AddressLength bytes are copied out, so a fault length cuts the address short.
        WriteBthAddress(*result.address, reinterpret_cast<sockaddr*>(&whole), &length);
        length = AddressLength(faults);
        auto* socketAddress = reinterpret_cast<sockaddr*>(base + layout.socketAddress);
        std::memcpy(socketAddress, &whole, static_cast<std::size_t>(length));
        auto* info = reinterpret_cast<CSADDR_INFO*>(base + layout.addressInfo);
        info->RemoteAddr = {socketAddress, length};
        info->iSocketType = SOCK_STREAM;
        info->iProtocol = BTHPROTO_RFCOMM;
        buffer->dwNumberOfCsAddrs = 1;
        buffer->lpcsaBuffer = info;
    }
    if (layout.name != 0) {
        auto* name = reinterpret_cast<WCHAR*>(base + layout.name);
        // Without clearing, the null is not copied either, so the name ends only where the
        // caller's old bytes hold a null.
        const std::size_t characters = result.name->size() + (clears ? 1 : 0);
        std::memcpy(name, result.name->c_str(), characters * sizeof(WCHAR));
        buffer->lpszServiceInstanceName = name;
    }
    return layout.total;
}

}  // namespace platform::winsock
