/*
 * Owns a virtual clock. The destructor frees it only when End did not find platform threads still
 * running.
 */
#include "tests/support/VirtualTime.h"

#include "platform/kernel/KernelObject.h"
#include "tests/support/WaitUntil.h"

namespace quorrin::test {

VirtualTime::VirtualTime(platform::testing::VirtualClock::Mode mode) : clock_(new platform::testing::VirtualClock(mode))
{
}

VirtualTime::~VirtualTime()
{
    if (!stillInUse_) {
        delete clock_;
    }
}

bool VirtualTime::End()
{
    // The real clock comes back even when the wait timed out, so a later test does not run on this
    // clock.
    stillInUse_ = !WaitUntil([] { return platform::RunningThreadCount() == 0; });
    platform::SetClock(nullptr);
    return !stillInUse_;
}

}  // namespace quorrin::test
