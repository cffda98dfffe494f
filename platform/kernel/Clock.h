// The clock seam: every sleep, timed wait and time stamp of the platform goes through the
// current clock, so that tests can run timing logic on virtual time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace platform {

using Duration = std::chrono::nanoseconds;
using Milliseconds = std::chrono::milliseconds;

class Clock {
public:
    virtual ~Clock() = default;
    // Time since the clock started (the real clock starts with the process).
    virtual Duration Now() = 0;
    virtual void SleepFor(Milliseconds duration) = 0;
    // Waits until isSignalled() holds or the duration has passed on this clock; the result
    // tells whether it holds. wakeUp is a real-time wait for the signal, bounded by its argument.
    virtual bool WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                         const std::function<bool(Duration)>& wakeUp) = 0;
    // Called by every platform thread as it ends.
    virtual void OnThreadExit() {}
};

class RealClock final : public Clock {
public:
    Duration Now() override;
    void SleepFor(Milliseconds duration) override;
    bool WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                 const std::function<bool(Duration)>& wakeUp) override;
};

// Virtual time. In AutoAdvance mode a sleep or a timed wait that is not satisfied moves time on
// at once, so a single thread's timing runs in microseconds. In Manual mode sleepers block until
// Advance moves time past their deadline; Advance steps from deadline to deadline and lets the
// woken threads go back to sleep or end before it takes the next step.
class VirtualClock final : public Clock {
public:
    enum class Mode { AutoAdvance, Manual };
    explicit VirtualClock(Mode mode = Mode::AutoAdvance);

    Duration Now() override;
    void SleepFor(Milliseconds duration) override;
    bool WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                 const std::function<bool(Duration)>& wakeUp) override;
    void OnThreadExit() override;

    void Advance(Milliseconds duration);
    // Blocks (in real time, at most a few seconds) until count threads sleep; false if they never did.
    bool WaitForSleepers(std::size_t count);
    std::vector<Milliseconds> Sleeps();

private:
    void WaitUntilSettled(std::unique_lock<std::mutex>& lock, std::size_t sleepersBefore, std::size_t exitsBefore);

    const Mode mode_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Duration now_{0};
    std::multimap<Duration, int> sleepers_;
    std::size_t exits_ = 0;
    std::vector<Milliseconds> sleeps_;
};

Clock& CurrentClock();
// Installs a clock for the whole process; nullptr brings the real clock back. The caller keeps
// the clock alive for as long as any thread may use it.
void SetClock(Clock* clock);

}  // namespace platform
