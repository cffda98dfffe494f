// The simulated vibrator as tests see it: what the device reports, which calls fail, and the
// record of every switching command while a test has them recorded.
#pragma once

#include "platform/nled/VibratorFaults.h"

namespace platform::testing {

using VibratorWorld = platform::VibratorFaults;

// Changes to the world take effect at the next call; Reset() also clears the record.
inline void SetVibratorWorld(const VibratorWorld& world)
{
    SetVibratorFaults(world);
}

using platform::ResetVibrator;
using platform::VibratorSwitches;

// Has every switching command recorded while it lives; a running program records none.
class VibratorRecording {
public:
    VibratorRecording() { RecordVibratorSwitches(true); }
    ~VibratorRecording() { RecordVibratorSwitches(false); }
    VibratorRecording(const VibratorRecording&) = delete;
    VibratorRecording& operator=(const VibratorRecording&) = delete;
};

}  // namespace platform::testing
