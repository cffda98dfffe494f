// The failure of the Nth call of one kind, as a fault setting names it: calls count from the
// moment the faults are set, starting at 1; 0 makes no call fail.
#pragma once

namespace platform {

// Counts one call against `callsSoFar`; true when it is the Nth. Counting stops at the Nth, so a
// program that runs on never overflows its count.
inline bool IsTheNthCall(int& callsSoFar, int n)
{
    if (n <= 0 || callsSoFar >= n) {
        return false;
    }
    return ++callsSoFar == n;
}

}  // namespace platform
