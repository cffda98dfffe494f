// What tests see of the SDP objects and of COM: how many objects are still alive, and how
// many starts of COM the calling thread has not yet stopped.
#pragma once

#include <cstddef>

#include "platform/sdp/SdpState.h"

namespace platform::testing {

inline std::size_t LiveSdpObjectCount()
{
    return sdp::LiveObjectCount();
}

using sdp::ComInitCount;

}  // namespace platform::testing
