// Lays one lookup result out in the caller's buffer, as the platform does: the WSAQUERYSETW
// first, then the data that it points to.
#pragma once

#include <cstddef>

#include "platform/winsock/LookupTable.h"
#include "platform/winsock/WinsockFaults.h"

namespace platform::winsock {

// The bytes that the result needs with these LUP_RETURN_ flags, laid out as the stack
// does under these fault settings. Nothing is written unless they fit into capacity.
std::size_t PackQuerySet(const LookupResult& result, DWORD flags, WSAQUERYSETW* buffer, std::size_t capacity,
                         const WinsockFaults& faults);

}  // namespace platform::winsock
