/*
 * Wraps the radio's mode calls in a Windows-style interface with fault injection for tests. Each
 * BthGetMode or BthSetMode call counts itself and reads its injected error under one mutex,
 * returns that error when it is non-zero, and otherwise calls the radio and turns its errno result
 * into an ERROR_ code. SetRadioFaults, ResetRadioFaults and RadioCallCounts read and write the
 * same shared state.
 */
#include "platform/radio/BthUtil.h"

#include <cerrno>
#include <mutex>

#include "platform/radio/Radio.h"
#include "platform/radio/RadioFaults.h"

namespace {

struct ModeState {
    std::mutex mutex;
    platform::radio::RadioFaults faults;
    platform::radio::RadioCalls calls;
};

ModeState& State()
{
    // Allocated and never freed, so calls made while the process exits still find the mutex alive.
    static auto* state = new ModeState;
    return *state;
}

// ENETDOWN, the radio being unavailable, becomes ERROR_DEVICE_NOT_AVAILABLE; any other errno, such
// as EIO for an unreadable mode file, becomes ERROR_GEN_FAILURE.
int ModeError(int error)
{
    switch (error) {
    case 0:
        return static_cast<int>(ERROR_SUCCESS);
    case EINVAL:
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    case ENETDOWN:
        return static_cast<int>(ERROR_DEVICE_NOT_AVAILABLE);
    default:
        return static_cast<int>(ERROR_GEN_FAILURE);
    }
}

}  // namespace

int BthGetMode(DWORD* mode)
{
    int injected;
    {
        std::lock_guard lock(State().mutex);
        ++State().calls.getMode;
        injected = State().faults.getModeError;
    }
    // Every call is counted, even one that fails. An injected error wins even over a null pointer,
    // and the radio call runs after the mutex is released.
    if (injected != 0) {
        return injected;
    }
    if (mode == nullptr) {
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    }
    return ModeError(platform::radio::GetMode(*mode));
}

int BthSetMode(DWORD mode)
{
    int injected;
    {
        std::lock_guard lock(State().mutex);
        ++State().calls.setMode;
        injected = State().faults.setModeError;
    }
    if (injected != 0) {
        return injected;
    }
    return ModeError(platform::radio::SetMode(mode));
}

namespace platform::radio {

void SetRadioFaults(const RadioFaults& faults)
{
    std::lock_guard lock(State().mutex);
    State().faults = faults;
}

void ResetRadioFaults()
{
    std::lock_guard lock(State().mutex);
    State().faults = {};
    State().calls = {};
}

RadioCalls RadioCallCounts()
{
    std::lock_guard lock(State().mutex);
    return State().calls;
}

}  // namespace platform::radio
