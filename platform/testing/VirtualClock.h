// The virtual clock that tests install with SetClock, so that timing logic runs on virtual time.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel/Clock.h"

namespace platform::testing {

// Virtual time. The clock knows the platform threads, from their creation to their end, and any
// thread while it sleeps or waits on the clock; a test's own thread only after
// AddCallingThread. A known thread is busy unless it sleeps, waits, or blocks outside the clock
// on something that is not ready. A sleep ends when time reaches its deadline, a timed wait when
// its signal comes or time reaches its deadline, whichever is first. Time moves from deadline
// to deadline, and only while no known thread is busy: in AutoAdvance mode whenever that is so,
// in Manual mode as far as Advance takes it.
class VirtualClock final : public Clock {
public:
    enum class Mode { AutoAdvance, Manual };
    explicit VirtualClock(Mode mode = Mode::AutoAdvance);

    Duration Now() override;
    void SleepFor(Milliseconds duration) override;
    bool WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                 const std::function<bool(Duration)>& wakeUp) override;
    void WaitOutside(const std::function<bool()>& isReady, const std::function<void()>& block) override;
    void Signalled() override;
    int AddThread() override;
    void EnterThread(int id) override;
    void EndThread(int id, const std::function<void()>& signalEnd) override;

    // Manual mode: moves time on by duration, waking every sleep and wait that it passes, each
    // step only once the known threads have settled (at most a few seconds of real time each).
    void Advance(Milliseconds duration);
    // The calling thread counts as busy whenever it does not sleep or wait on the clock, until
    // RemoveCallingThread: time stands while the test sets up what happens next.
    void AddCallingThread();
    void RemoveCallingThread();
    // Blocks (in real time, at most a few seconds) until count threads sleep or wait on the
    // clock; false if they never did.
    bool WaitForSleepers(std::size_t count);
    std::vector<Milliseconds> Sleeps();

private:
    enum class State { Busy, Waiting, Outside };
    struct Thread {
        State state = State::Busy;
        std::optional<Duration> deadline;
        const std::function<bool()>* isReady = nullptr;
    };
    using Lock = std::unique_lock<std::mutex>;

    int OwnEntry();
    void LeaveEntry(int id, bool known);
    bool IsKnown() const;
    bool AllSettled();
    void ReleaseDue();
    void MoveOnWhileSettled();
    std::size_t WaitingCount() const;

    const Mode mode_;
    const std::uint64_t serial_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Duration now_{0};
    Duration limit_;
    std::map<int, Thread> threads_;
    int nextId_ = 1;
    std::vector<Milliseconds> sleeps_;
};

}  // namespace platform::testing
