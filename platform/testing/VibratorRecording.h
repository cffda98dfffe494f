// Has every switching command of the vibrator recorded while it lives; a running program
// records none.
#pragma once

#include "platform/nled/VibratorFaults.h"

namespace platform::testing {

class VibratorRecording {
public:
    VibratorRecording() { RecordVibratorSwitches(true); }
    ~VibratorRecording() { RecordVibratorSwitches(false); }
    VibratorRecording(const VibratorRecording&) = delete;
    VibratorRecording& operator=(const VibratorRecording&) = delete;
};

}  // namespace platform::testing
