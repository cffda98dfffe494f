// The radio mode's fault settings and record of calls: the world in which the mode cannot be
// read or set. Off unless a test turns it on.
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
// The normal world again and the call counts cleared.
void ResetRadioFaults();
RadioCalls RadioCallCounts();

}  // namespace platform::radio
