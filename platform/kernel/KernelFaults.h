// The kernel's fault settings: the world in which threads or events cannot be made. Off unless
// a test turns them on; Reset() brings the normal world back.
#pragma once

#include <atomic>

namespace platform {

struct KernelFaults {
    // How many of the next CreateThread / CreateEventW calls fail; -1 makes every call fail.
    std::atomic<int> threadCreationFailures{0};
    std::atomic<int> eventCreationFailures{0};

    void Reset()
    {
        threadCreationFailures = 0;
        eventCreationFailures = 0;
    }
};

// The settings that CreateThread and CreateEventW consult.
KernelFaults& CurrentKernelFaults();

// Consumes one failure of the counter: true when the call should fail.
bool TakeFailure(std::atomic<int>& counter);

}  // namespace platform
