/*
 * Reports the counts straight from Winsock's socket and lookup tables, so tests can check that
 * nothing was left open.
 */
#include "platform/testing/OpenSockets.h"

#include "platform/winsock/LookupTable.h"
#include "platform/winsock/SocketTable.h"

namespace platform::testing {

std::size_t OpenSocketCount()
{
    return winsock::SocketTable::Count();
}

std::size_t OpenLookupCount()
{
    return winsock::LookupTable::Count();
}

}  // namespace platform::testing
