// One reset for every seam: every area's faults and records, the clock, the message box
// interceptor and presenter, the shell start record and the terminal's waits, as a running
// program has them.
// Every test executable runs it before and after each test.
#pragma once

namespace platform::testing {

void ResetEverySeam();

}  // namespace platform::testing
