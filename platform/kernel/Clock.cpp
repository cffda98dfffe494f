#include "platform/kernel/Clock.h"

#include <atomic>
#include <thread>

namespace platform {

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();
constexpr auto kSettleLimit = std::chrono::seconds(5);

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

VirtualClock::VirtualClock(Mode mode) : mode_(mode) {}

Duration VirtualClock::Now()
{
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::SleepFor(Milliseconds duration)
{
    std::unique_lock lock(mutex_);
    sleeps_.push_back(duration);
    if (mode_ == Mode::AutoAdvance) {
        now_ += duration;
        return;
    }
    const Duration deadline = now_ + duration;
    static std::atomic<int> nextId{0};
    const auto entry = sleepers_.emplace(deadline, nextId++);
    changed_.notify_all();
    changed_.wait(lock, [&] { return now_ >= deadline; });
    sleepers_.erase(entry);
    changed_.notify_all();
}

bool VirtualClock::WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                           const std::function<bool(Duration)>& wakeUp)
{
    if (isSignalled()) {
        return true;
    }
    if (mode_ == Mode::AutoAdvance) {
        std::lock_guard lock(mutex_);
        now_ += duration;
        return false;
    }
    const Duration deadline = Now() + duration;
    while (Now() < deadline) {
        if (wakeUp(std::chrono::milliseconds(1))) {
            return true;
        }
    }
    return isSignalled();
}

void VirtualClock::OnThreadExit()
{
    std::lock_guard lock(mutex_);
    ++exits_;
    changed_.notify_all();
}

void VirtualClock::Advance(Milliseconds duration)
{
    std::unique_lock lock(mutex_);
    const Duration target = now_ + duration;
    while (!sleepers_.empty() && sleepers_.begin()->first <= target) {
        const Duration step = sleepers_.begin()->first;
        const std::size_t before = sleepers_.size();
        const std::size_t exitsBefore = exits_;
        now_ = step;
        changed_.notify_all();
        WaitUntilSettled(lock, before, exitsBefore);
    }
    now_ = target;
    changed_.notify_all();
}

void VirtualClock::WaitUntilSettled(std::unique_lock<std::mutex>& lock, std::size_t sleepersBefore,
                                    std::size_t exitsBefore)
{
    // The woken threads have settled once each of them sleeps again or has ended.
    changed_.wait_for(lock, kSettleLimit, [&] {
        std::size_t asleep = 0;
        for (const auto& entry : sleepers_) {
            asleep += entry.first > now_ ? 1 : 0;
        }
        return asleep + (exits_ - exitsBefore) >= sleepersBefore;
    });
}

bool VirtualClock::WaitForSleepers(std::size_t count)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kSettleLimit, [&] { return sleepers_.size() >= count; });
}

std::vector<Milliseconds> VirtualClock::Sleeps()
{
    std::lock_guard lock(mutex_);
    return sleeps_;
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
