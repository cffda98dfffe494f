// The radio mode's fault settings and record of calls: the mode cannot be read or set. Off
// unless a test sets them.
#pragma once

#include <cstddef>

namespace platform::radio {

struct RadioFaults {
    // BthGetMode / BthSetMode return this code (0: they work).
    int getModeError = 0;
    int setModeError = 0;
};

struct RadioCalls {
    std::size_t getMode = 0;
    std::size_t setMode = 0;
};

void SetRadioFaults(const RadioFaults& faults);
// No faults again and the call counts cleared.
void ResetRadioFaults();
RadioCalls RadioCallCounts();

}  // namespace platform::radio
