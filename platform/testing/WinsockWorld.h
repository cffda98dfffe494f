// Winsock as tests see it: the world in which its calls fail, and what the programs did with it.
// Every failure is off until a test turns it on; it then holds for every call until
// ResetWinsock() (or a new world without it).
#pragma once

#include <cstddef>

#include "platform/winsock/WinsockFaults.h"

namespace platform::testing {

using WinsockWorld = winsock::WinsockFaults;
using winsock::LookupNextCall;
using winsock::QuerySetRecord;
using winsock::SetServiceCall;
using winsock::WinsockArguments;
using winsock::WinsockCalls;

// Has every call's arguments recorded while it lives, from an empty record; a running program
// records nothing.
class WinsockRecording {
public:
    WinsockRecording() { winsock::RecordWinsockCalls(true); }
    ~WinsockRecording() { winsock::RecordWinsockCalls(false); }
    WinsockRecording(const WinsockRecording&) = delete;
    WinsockRecording& operator=(const WinsockRecording&) = delete;
};

inline void SetWinsockWorld(const WinsockWorld& world)
{
    winsock::SetWinsockFaults(world);
}

using winsock::ResetWinsock;
using winsock::WinsockCallArguments;
using winsock::WinsockCallCounts;
using winsock::WinsockStartCount;
std::size_t OpenSocketCount();
std::size_t OpenLookupCount();

}  // namespace platform::testing
