// Every seam turned away from the normal world, and the check that it is back.
#pragma once

namespace platform::testing {

// Every area's faults, both recording switches, a virtual clock, a message box presenter and
// interceptor, and a shell start in the record.
void SetEverySeam();
void ExpectEverySeamNormal();

}  // namespace platform::testing
