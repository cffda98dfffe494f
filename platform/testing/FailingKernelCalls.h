// Fault injection for the kernel stand-in, as tests reach it.
#pragma once

#include "platform/kernel/KernelFaults.h"

namespace platform::testing {

using platform::KernelFaults;
using platform::TakeFailure;

inline KernelFaults& Kernel()
{
    return CurrentKernelFaults();
}

}  // namespace platform::testing
