// The state shared by the SDP objects: the faults that tests set and the count of live
// objects.
#pragma once

#include "platform/kernel/WinDef.h"

namespace platform::sdp {

// Each returns S_OK, or the result with which this call fails.
HRESULT RecordCreationFault();
HRESULT ContainerCreationFault();
HRESULT AppendNodeFault();
HRESULT SetAttributeFault(USHORT attributeId);
HRESULT WriteToStreamFault();

void ObjectCreated();
void ObjectDestroyed();

}  // namespace platform::sdp
