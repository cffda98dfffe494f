// The notification-LED interface. LED 0 is the vibrator. The programs reach these functions
// through the "coredll.dll" module; tests may call them directly.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/kernel/WinDef.h"

inline constexpr UINT NLED_COUNT_INFO_ID = 0;
inline constexpr UINT NLED_SETTINGS_INFO_ID = 2;

struct NLED_COUNT_INFO {
    UINT cLeds;
};

struct NLED_SETTINGS_INFO {
    UINT LedNum;
    INT OffOnBlink;  // 0 off, 1 on, 2 blink
    LONG TotalCycleTime;
    LONG OnTime;
    LONG OffTime;
    INT MetaCycleOn;
    INT MetaCycleOff;
};

BOOL NLedGetDeviceInfo(UINT infoId, void* output);
BOOL NLedSetDevice(UINT deviceId, void* input);

using PFN_NLedGetDeviceInfo = BOOL (*)(UINT, void*);
using PFN_NLedSetDevice = BOOL (*)(UINT, void*);

namespace platform {

// One switching command, as a test that records them sees it.
struct VibratorSwitch {
    std::chrono::nanoseconds time;  // on the clock seam
    bool on;
    NLED_SETTINGS_INFO settings;  // as handed to NLedSetDevice
};

// Called at every switching command, from the thread that made it.
void SetVibratorObserver(std::function<void(bool on)> observer);
bool VibratorIsOn();

}  // namespace platform
