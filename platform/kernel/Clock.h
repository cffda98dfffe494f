// The clock seam: every sleep, timed wait and time stamp of the platform goes through the
// current clock, so that tests can run timing logic on virtual time.
#pragma once

#include <chrono>
#include <functional>

namespace platform {

using Duration = std::chrono::nanoseconds;
using Milliseconds = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    // Time since the clock started (the real clock starts with the process).
    virtual Duration Now() = 0;
    virtual void SleepFor(Milliseconds duration) = 0;
    // Waits until the signal comes or the duration has passed on this clock; the result tells
    // whether the signal came. isSignalled tells whether it is there without taking it, and may
    // be asked from any thread; wakeUp is a real-time wait for the signal, bounded by its
    // argument, that takes it.
    virtual bool WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                         const std::function<bool(Duration)>& wakeUp) = 0;
    // Runs block, which waits outside the clock (for a socket, for a signal without time-out)
    // and takes nothing: what it waited for is taken once the clock counts the thread as running
    // again. isReady tells, as isSignalled above, whether block would return at once.
    virtual void WaitOutside(const std::function<bool()>&, const std::function<void()>& block) { block(); }
    // Called after an object that timed waits may wait for was signalled.
    virtual void Signalled() {}
    // Platform threads: the creator adds the thread before it runs, the thread enters with the
    // id that AddThread gave, and at its end signalEnd signals its handle.
    virtual int AddThread() { return 0; }
    virtual void EnterThread(int) {}
    virtual void EndThread(int, const std::function<void()>& signalEnd) { signalEnd(); }
};

class RealClock final : public Clock {
public:
    Duration Now() override;
    void SleepFor(Milliseconds duration) override;
    bool WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                 const std::function<bool(Duration)>& wakeUp) override;
};

Clock& CurrentClock();
// Installs a clock for the whole process; nullptr brings the real clock back. The caller keeps
// the clock alive for as long as any thread may use it.
void SetClock(Clock* clock);

}  // namespace platform
