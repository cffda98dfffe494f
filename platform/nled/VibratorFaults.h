// The simulated vibrator's fault settings and record: what the device reports, which calls
// fail, and every switching command.
#pragma once

#include <vector>

#include "platform/nled/NLed.h"

namespace platform {

struct VibratorFaults {
    UINT ledCount = 1;
    bool countReadFails = false;
    bool settingsReadFails = false;
    bool switchOnFails = false;
    bool switchOffFails = false;
    // LED 0's blink timing as the device reports it.
    NLED_SETTINGS_INFO led0 = {0, 0, 1000, 500, 500, 3, 4};
};

// Changes to the settings take effect at the next call; ResetVibrator() also switches the
// vibrator off and clears the record.
void SetVibratorFaults(const VibratorFaults& faults);
void ResetVibrator();
std::vector<VibratorSwitch> VibratorSwitches();
// Every settings structure handed to NLedSetDevice, in order.
std::vector<NLED_SETTINGS_INFO> VibratorSettingsApplied();

}  // namespace platform
