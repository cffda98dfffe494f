// Fault injection for the SDP objects: the world in which one of their operations fails with
// a given result. Off unless a test turns it on; "the Nth" counts from the moment the faults
// are set, starting at 1.
#pragma once

#include "platform/kernel/WinDef.h"

namespace platform::testing {

struct NthCallFails {
    int n = 0;  // 0: no call fails
    HRESULT hr = E_FAIL;
};

struct AttributeFails {
    USHORT attributeId = 0;
    HRESULT hr = S_OK;  // S_OK: no attribute fails
};

struct SdpFaults {
    HRESULT recordCreationFails = S_OK;  // creating the record object fails with this
    NthCallFails containerCreationFails;  // creating the Nth container fails
    NthCallFails appendNodeFails;         // AppendNode of the Nth node, on any container
    AttributeFails setAttributeFails;     // SetAttribute of this attribute id
    HRESULT writeToStreamFails = S_OK;    // WriteToStream fails with this
};

// The worlds of one failure each.
inline SdpFaults RecordCreationFails(HRESULT hr)
{
    SdpFaults faults;
    faults.recordCreationFails = hr;
    return faults;
}

inline SdpFaults ContainerCreationFails(int n, HRESULT hr)
{
    SdpFaults faults;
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

void SetSdpFaults(const SdpFaults& faults);
void ResetSdpFaults();

}  // namespace platform::testing
