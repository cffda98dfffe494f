// What all Winsock calls share: whether Winsock is started, the fault settings, the call counts.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/winsock/WinsockFaults.h"

namespace platform::winsock {

using CallCounter = std::size_t WinsockCalls::*;
using WorldFailure = int WinsockFaults::*;

// Counts the call and tells whether it may go on: 0, WSANOTINITIALISED, or the failure that
// the world gives this call.
int BeginCall(CallCounter counter, WorldFailure failure = nullptr);
// The fault settings that hold now.
WinsockFaults CurrentFaults();
// Keeps a copy of a registration block for the tests' view of the calls.
void KeepRegisteredBlock(const BYTE* block, std::size_t size);

// Keeps a copy of what a call was handed, for the tests.
template <typename Value>
void RecordArgument(std::vector<Value> WinsockArguments::*field, const Value& value);

}  // namespace platform::winsock
