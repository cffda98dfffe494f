// Virtual time for a test whose platform threads sleep and wait on it. The clock must outlive
// every thread that uses it: a thread that does not end fails the test that started it, and its
// clock is then kept for the rest of the process, so that the stuck thread cannot turn into a
// use of freed memory in a later test.
#pragma once

#include "platform/testing/VirtualClock.h"

namespace quorrin::test {

class VirtualTime {
public:
    explicit VirtualTime(
        platform::testing::VirtualClock::Mode mode = platform::testing::VirtualClock::Mode::AutoAdvance);
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    platform::testing::VirtualClock& Clock() { return *clock_; }
    // Waits, for a bounded time, until every platform thread has ended, and brings the real
    // clock back; false when a thread was still running.
    bool End();

private:
    platform::testing::VirtualClock* clock_;
    bool stillInUse_ = false;
};

}  // namespace quorrin::test
