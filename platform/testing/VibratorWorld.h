// The simulated vibrator as tests see it: what the device reports, which calls fail, and the
// record of every switching command.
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
using platform::VibratorSettingsApplied;
using platform::VibratorSwitches;

}  // namespace platform::testing
