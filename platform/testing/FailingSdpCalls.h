// Fault injection for the SDP objects, as tests reach it.
#pragma once

#include "platform/sdp/SdpFaults.h"

namespace platform::testing {

using sdp::AttributeFails;
using sdp::NthCallFails;
using sdp::SdpFaults;

// The worlds of one failure each.
inline SdpFaults RecordCreationFails(HRESULT hr)
{
    // Default-constructed, so every other fault is off and the result holds exactly this one
    // failure.
    SdpFaults faults;
    faults.recordCreationFails = hr;
    return faults;
}

inline SdpFaults ContainerCreationFails(int n, HRESULT hr)
{
    SdpFaults faults;
    // The nth container created after SetSdpFaults fails with hr.
    faults.containerCreationFails = {n, hr};
    return faults;
}

inline SdpFaults AppendNodeFails(int n, HRESULT hr)
{
    SdpFaults faults;
    faults.appendNodeFails = {n, hr};
    return faults;
}

inline SdpFaults SetAttributeFails(USHORT attributeId, HRESULT hr)
{
    SdpFaults faults;
    faults.setAttributeFails = {attributeId, hr};
    return faults;
}

inline SdpFaults WriteToStreamFails(HRESULT hr)
{
    SdpFaults faults;
    faults.writeToStreamFails = hr;
    return faults;
}

using sdp::SetSdpFaults;

inline void ResetSdpFaults()
{
    // Default faults switch everything off, and SetSdpFaults also zeroes the call counters, so a
    // later Nth-call fault counts afresh.
    SetSdpFaults({});
}

}  // namespace platform::testing
