/*
 * Simulates the vibrator behind the NLed calls with one process-wide state guarded by a mutex.
 * NLedSetDevice validates a request and hands its held lock to Switch. Switch applies the fault
 * settings, records the switch, keeps the new timing and writes the optional log. It then unlocks
 * before calling the test's observer. NLedGetDeviceInfo reports the LED count, the kept timing and
 * the on state. The platform functions set faults, observe, record and reset this same state.
 */
#include "platform/nled/NLed.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/kernel/Clock.h"
#include "platform/kernel/Kernel.h"
#include "platform/nled/VibratorFaults.h"

namespace {

struct Vibrator {
    std::mutex mutex;
    // Declared before led0, so it is already built when led0 copies its timing from it.
    platform::VibratorFaults faults;
    // LED 0's blink timing as last set, first as the settings give it.
    NLED_SETTINGS_INFO led0 = faults.led0;
    bool on = false;
    bool recording = false;
    std::vector<platform::VibratorSwitch> switches;
    std::function<void(bool)> observer;
};

Vibrator& TheVibrator()
{
    static auto* vibrator = new Vibrator;  // never destroyed: players may outlive static destruction
    return *vibrator;
}

void AppendToLog(std::chrono::nanoseconds time, bool on)
{
    const char* path = std::getenv("QUORRIN_VIBRATOR_LOG");
    if (path == nullptr || *path == 0) {
        return;
    }
    // Close-on-exec, as every descriptor of the stack: a program started meanwhile gets no log.
    std::FILE* log = std::fopen(path, "ae");
    if (log == nullptr) {
        return;
    }
    const double milliseconds = std::chrono::duration<double, std::milli>(time).count();
    // Writes the time in milliseconds with one decimal. For example, 1,500,000 ns gives the line
    // "1.5 on".
    std::fprintf(log, "%.1f %s\n", milliseconds, on ? "on" : "off");
    std::fclose(log);
}

BOOL Fail()
{
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
}

BOOL Switch(Vibrator& vibrator, const NLED_SETTINGS_INFO& settings, std::unique_lock<std::mutex>& lock)
{
    // Blink (2) counts as on, just as 1 does.
    const bool on = settings.OffOnBlink != 0;
    // Checked before any state change, so a failed switch leaves the on state, the timing and the
    // record as they were.
    if ((on && vibrator.faults.switchOnFails) || (!on && vibrator.faults.switchOffFails)) {
        return Fail();
    }
    const auto time = platform::CurrentClock().Now();
    vibrator.on = on;
    if (vibrator.recording) {
        vibrator.switches.push_back({time, on, settings});
    }
    // Only the timing fields are kept, not LedNum, since a read always reports LED 0.
    vibrator.led0.TotalCycleTime = settings.TotalCycleTime;
    vibrator.led0.OnTime = settings.OnTime;
    vibrator.led0.OffTime = settings.OffTime;
    vibrator.led0.MetaCycleOn = settings.MetaCycleOn;
    vibrator.led0.MetaCycleOff = settings.MetaCycleOff;
    AppendToLog(time, on);
    // The observer is copied and called after unlocking. This lets it call back into these
    // functions, such as VibratorIsOn, without deadlocking on the non-recursive mutex.
    const auto observer = vibrator.observer;
    lock.unlock();
    if (observer) {
        observer(on);
    }
    return TRUE;
}

}  // namespace

BOOL NLedGetDeviceInfo(UINT infoId, void* output)
{
    Vibrator& vibrator = TheVibrator();
    std::lock_guard lock(vibrator.mutex);
    if (output == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (infoId == NLED_COUNT_INFO_ID) {
        if (vibrator.faults.countReadFails) {
            return Fail();
        }
        static_cast<NLED_COUNT_INFO*>(output)->cLeds = vibrator.faults.ledCount;
        return TRUE;
    }
    if (infoId == NLED_SETTINGS_INFO_ID) {
        auto* settings = static_cast<NLED_SETTINGS_INFO*>(output);
        // LedNum is read from the caller's buffer as input before the buffer is overwritten.
        if (vibrator.faults.settingsReadFails || settings->LedNum >= vibrator.faults.ledCount) {
            return Fail();
        }
        *settings = vibrator.led0;
        settings->LedNum = 0;
        // Only 0 or 1 is reported, so a blink setting reads back as 1.
        settings->OffOnBlink = vibrator.on ? 1 : 0;
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL NLedSetDevice(UINT deviceId, void* input)
{
    Vibrator& vibrator = TheVibrator();
    std::unique_lock lock(vibrator.mutex);
    if (deviceId != NLED_SETTINGS_INFO_ID || input == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& settings = *static_cast<const NLED_SETTINGS_INFO*>(input);
    // Fails with ERROR_GEN_FAILURE rather than an invalid-parameter error. With ledCount set to 0,
    // every switch fails this way.
    if (settings.LedNum >= vibrator.faults.ledCount) {
        return Fail();
    }
    return Switch(vibrator, settings, lock);
}

namespace platform {

void SetVibratorObserver(std::function<void(bool on)> observer)
{
    std::lock_guard lock(TheVibrator().mutex);
    TheVibrator().observer = std::move(observer);
}

bool VibratorIsOn()
{
    std::lock_guard lock(TheVibrator().mutex);
    return TheVibrator().on;
}

void SetVibratorFaults(const VibratorFaults& faults)
{
    std::lock_guard lock(TheVibrator().mutex);
    TheVibrator().faults = faults;
    // Any timing the program set is replaced by the new settings' timing.
    TheVibrator().led0 = faults.led0;
}

void ResetVibrator()
{
    std::lock_guard lock(TheVibrator().mutex);
    Vibrator& vibrator = TheVibrator();
    vibrator.faults = VibratorFaults{};
    vibrator.led0 = vibrator.faults.led0;
    // The recording flag and the observer stay as they were.
    vibrator.on = false;
    vibrator.switches.clear();
}

void RecordVibratorSwitches(bool on)
{
    std::lock_guard lock(TheVibrator().mutex);
    TheVibrator().recording = on;
    if (!on) {
        TheVibrator().switches = {};
    }
}

std::vector<VibratorSwitch> VibratorSwitches()
{
    std::lock_guard lock(TheVibrator().mutex);
    return TheVibrator().switches;
}

}  // namespace platform
