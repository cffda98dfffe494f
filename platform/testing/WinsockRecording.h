// Has every Winsock call's arguments recorded while it lives, from an empty record; a running
// program records nothing.
#pragma once

#include "platform/winsock/WinsockFaults.h"

namespace platform::testing {

class WinsockRecording {
public:
    WinsockRecording() { winsock::RecordWinsockCalls(true); }
    ~WinsockRecording() { winsock::RecordWinsockCalls(false); }
    WinsockRecording(const WinsockRecording&) = delete;
    WinsockRecording& operator=(const WinsockRecording&) = delete;
};

}  // namespace platform::testing
