// How many sockets and service lookups of Winsock are open now.
#pragma once

#include <cstddef>

namespace platform::testing {

std::size_t OpenSocketCount();
std::size_t OpenLookupCount();

}  // namespace platform::testing
