#include "platform/radio/BthUtil.h"

#include <cerrno>
#include <mutex>

#include "platform/radio/Radio.h"
#include "platform/radio/RadioFaults.h"

namespace {

struct ModeWorld {
    std::mutex mutex;
    platform::radio::RadioFaults world;
    platform::radio::RadioCalls calls;
};

ModeWorld& World()
{
    static auto* world = new ModeWorld;
    return *world;
}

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
        std::lock_guard lock(World().mutex);
        ++World().calls.getMode;
        injected = World().world.getModeError;
    }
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
        std::lock_guard lock(World().mutex);
        ++World().calls.setMode;
        injected = World().world.setModeError;
    }
    if (injected != 0) {
        return injected;
    }
    return ModeError(platform::radio::SetMode(mode));
}

namespace platform::radio {

void SetRadioFaults(const RadioFaults& faults)
{
    std::lock_guard lock(World().mutex);
    World().world = faults;
}

void ResetRadioFaults()
{
    std::lock_guard lock(World().mutex);
    World().world = {};
    World().calls = {};
}

RadioCalls RadioCallCounts()
{
    std::lock_guard lock(World().mutex);
    return World().calls;
}

}  // namespace platform::radio
