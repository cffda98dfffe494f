// The state shared by the SDP objects: the faults that tests set, the count of live objects
// and the calling thread's starts of COM.
#pragma once

#include <cstddef>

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
std::size_t LiveObjectCount();

// Starts of COM that the calling thread has not yet stopped.
int ComInitCount();

}  // namespace platform::sdp
