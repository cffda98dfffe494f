// What all Winsock calls share: whether Winsock is started, the fault settings, the call counts.
#pragma once

#include <cstddef>

#include "platform/winsock/WinsockFaults.h"

namespace platform::winsock {

using CallCounter = std::size_t WinsockCalls::*;
using WorldFailure = int WinsockFaults::*;

// Counts the call and tells whether it may go on: 0, WSANOTINITIALISED, or the failure that
// the world gives this call.
int BeginCall(CallCounter counter, WorldFailure failure = nullptr);

}  // namespace platform::winsock
