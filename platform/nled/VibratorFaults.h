// The simulated vibrator's fault settings and record: what the device reports, which calls
// fail, and, while a test records them, every switching command.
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
    // LED 0's blink timing as the device reports it until the program sets its own.
    NLED_SETTINGS_INFO led0 = {0, 0, 1000, 500, 500, 3, 4};
};

// Changes to the settings take effect at the next call, the timing with them; ResetVibrator()
// also switches the vibrator off and clears the record (recording stays as it was).
void SetVibratorFaults(const VibratorFaults& faults);
void ResetVibrator();
// Off unless a test turns it on: off, no switching is kept, and turning it off drops the record.
void RecordVibratorSwitches(bool on);
// Every switching command while recording, in order.
std::vector<VibratorSwitch> VibratorSwitches();

}  // namespace platform
