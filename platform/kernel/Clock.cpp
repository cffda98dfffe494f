/*
 * Provides the real clock, which counts from process start and sleeps and waits in real time. It
 * also holds the process-wide pointer to an installed clock, which CurrentClock prefers when set.
 */
#include "platform/kernel/Clock.h"

#include <atomic>
#include <thread>

namespace platform {

namespace {

// Taken during static initialization; the real Now() is the time since then.
const auto kProcessStart = std::chrono::steady_clock::now();

RealClock& TheRealClock()
{
    static auto* clock = new RealClock;  // never destroyed: threads may outlive static destruction
    return *clock;
}

std::atomic<Clock*> currentClock{nullptr};

}  // namespace

Duration RealClock::Now()
{
    return std::chrono::steady_clock::now() - kProcessStart;
}

void RealClock::SleepFor(Milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

bool RealClock::WaitFor(Milliseconds duration, const std::function<bool()>&,
                        const std::function<bool(Duration)>& wakeUp)
{
    return wakeUp(duration);
}

Clock& CurrentClock()
{
    Clock* clock = currentClock.load();
    return clock != nullptr ? *clock : TheRealClock();
}

void SetClock(Clock* clock)
{
    currentClock.store(clock);
}

}  // namespace platform
