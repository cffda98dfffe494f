// What tests see of the SDP objects and of COM: how many objects are still alive, and how
// many starts of COM the calling thread has not yet stopped.
#pragma once

#include <cstddef>

namespace platform::testing {

std::size_t LiveSdpObjectCount();
int ComInitCount();

}  // namespace platform::testing
