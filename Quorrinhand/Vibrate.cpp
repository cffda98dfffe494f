#include "Quorrinhand/Vibrate.h"

#include "platform/kernel/Kernel.h"
#include "platform/modules/Modules.h"
#include "platform/nled/NLed.h"

namespace {

constexpr UINT VIBRATOR_LED = 0;

// Only the LED number and the on/off state change; the blink timing goes back as it was read.
BOOL Pulse(PFN_NLedGetDeviceInfo getDeviceInfo, PFN_NLedSetDevice setDevice, DWORD duration)
{
    NLED_COUNT_INFO count = {};
    if (!getDeviceInfo(NLED_COUNT_INFO_ID, &count) || count.cLeds == 0) {
        return FALSE;
    }
    NLED_SETTINGS_INFO settings = {};
    settings.LedNum = VIBRATOR_LED;
    if (!getDeviceInfo(NLED_SETTINGS_INFO_ID, &settings)) {
        return FALSE;
    }
    settings.OffOnBlink = 1;
    if (!setDevice(NLED_SETTINGS_INFO_ID, &settings)) {
        return FALSE;
    }
    Sleep(duration);
    settings.OffOnBlink = 0;
    return setDevice(NLED_SETTINGS_INFO_ID, &settings) ? TRUE : FALSE;
}

}  // namespace

BOOL Vibrate(DWORD duration)
{
    // The library is looked up at every pulse; nothing carries over between calls.
    HMODULE coreLibrary = LoadLibraryW(u"coredll.dll");
    if (coreLibrary == nullptr) {
        return FALSE;
    }
    auto getDeviceInfo = reinterpret_cast<PFN_NLedGetDeviceInfo>(GetProcAddress(coreLibrary, "NLedGetDeviceInfo"));
    auto setDevice = reinterpret_cast<PFN_NLedSetDevice>(GetProcAddress(coreLibrary, "NLedSetDevice"));
    BOOL result = FALSE;
    if (getDeviceInfo != nullptr && setDevice != nullptr) {
        result = Pulse(getDeviceInfo, setDevice, duration);
    }
    FreeLibrary(coreLibrary);
    return result;
}
