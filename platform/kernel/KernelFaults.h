// The kernel's fault settings: threads or events that cannot be made. Off unless a test sets
// them.
#pragma once

namespace platform {

struct KernelFaults {
    // The Nth CreateThread / CreateEventW from the setting fails, out of memory (0: none).
    int threadCreationFails = 0;
    int eventCreationFails = 0;
};

// The settings that CreateThread and CreateEventW consult from now on; their counts start afresh.
void SetKernelFaults(const KernelFaults& faults);

}  // namespace platform
