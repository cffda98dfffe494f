// What all Winsock calls share: whether Winsock is started, the fault settings, the call counts
// and, for a test that asks, the record of what the calls were handed.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/winsock/WinsockFaults.h"

namespace platform::winsock {

using CallCounter = std::size_t WinsockCalls::*;
using FaultSetting = int WinsockFaults::*;

// Counts the call and tells whether it may go on: 0, WSANOTINITIALISED, or the failure that
// the fault settings give this call.
int BeginCall(CallCounter counter, FaultSetting failure = nullptr);
// The fault settings that hold now.
WinsockFaults CurrentFaults();

// Whether a test has turned recording on.
bool RecordingCalls();
// Appends the record to its field while recording is on.
template <typename Value>
void AppendRecord(std::vector<Value> WinsockArguments::*field, Value record);

// Keeps what a call was handed, made by make() only while a test records the calls.
template <typename Value, typename Make>
void RecordCall(std::vector<Value> WinsockArguments::*field, Make make)
{
    if (RecordingCalls()) {
        AppendRecord(field, Value(make()));
    }
}

}  // namespace platform::winsock
