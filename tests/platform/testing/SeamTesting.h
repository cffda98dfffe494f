// Every seam turned away from the normal world, and the check that it is back.
#pragma once

namespace quorrin::test {

// Every area's faults, both recording switches, a virtual clock, a message box presenter and
// interceptor, and a shell start in the record.
void SetEverySeam();
void ExpectEverySeamNormal();

}  // namespace quorrin::test
