// What all Winsock calls share: whether Winsock is started, the testing world, the call counts.
#pragma once

#include <cstddef>

#include "platform/testing/WinsockWorld.h"

namespace platform::winsock {

using CallCounter = std::size_t testing::WinsockCalls::*;
using WorldFailure = int testing::WinsockWorld::*;

// Counts the call and tells whether it may go on: 0, WSANOTINITIALISED, or the failure that
// the world gives this call.
int BeginCall(CallCounter counter, WorldFailure failure = nullptr);
// Keeps a copy of a registration block for the tests' view of the calls.
void KeepRegisteredBlock(const BYTE* block, std::size_t size);

}  // namespace platform::winsock
