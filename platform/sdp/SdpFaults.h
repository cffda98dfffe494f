// The SDP objects' fault settings: one of their operations fails with a given result. Off unless
// a test sets them; "the Nth" counts as platform/kernel/NthCall.h says.
#pragma once

#include "platform/kernel/WinDef.h"

namespace platform::sdp {

struct NthCallFails {
    int n = 0;  // 0: no call fails
    HRESULT hr = E_FAIL;
};

struct AttributeFails {
    USHORT attributeId = 0;
    HRESULT hr = S_OK;  // S_OK: no attribute fails
};

struct SdpFaults {
    HRESULT recordCreationFails = S_OK;     // creating the record object fails with this
    NthCallFails containerCreationFails{};  // creating the Nth container fails
    NthCallFails appendNodeFails{};         // AppendNode of the Nth node, on any container
    AttributeFails setAttributeFails{};     // SetAttribute of this attribute id
    HRESULT writeToStreamFails = S_OK;      // WriteToStream fails with this
};

// The settings that the objects consult from now on; the counts of the Nth call start afresh.
void SetSdpFaults(const SdpFaults& faults);

}  // namespace platform::sdp
