#include "platform/testing/VirtualClock.h"

#include <algorithm>
#include <atomic>

namespace platform::testing {

namespace {

constexpr auto kSettleLimit = std::chrono::seconds(5);
// How soon a timed wait looks again for a signal that came from outside the clock, such as
// data on a socket.
constexpr auto kRecheck = std::chrono::milliseconds(1);
constexpr Duration kForever = Duration::max();

std::atomic<std::uint64_t> nextSerial{1};

// The virtual clock that knows the calling thread, by its serial number (a clock may be made
// again at the address of an earlier one), and the thread's id there.
struct KnownThread {
    std::uint64_t clock = 0;
    int id = 0;
};
thread_local KnownThread knownAs;

}  // namespace

VirtualClock::VirtualClock(Mode mode)
    : mode_(mode), serial_(nextSerial++), limit_(mode == Mode::AutoAdvance ? kForever : Duration{0})
{
}

Duration VirtualClock::Now()
{
    std::lock_guard lock(mutex_);
    return now_;
}

void VirtualClock::SleepFor(Milliseconds duration)
{
    Lock lock(mutex_);
    sleeps_.push_back(duration);
    const bool known = IsKnown();
    const int id = OwnEntry();
    Thread& self = threads_[id];
    self = {State::Waiting, now_ + duration, nullptr};
    changed_.notify_all();
    MoveOnWhileSettled();
    changed_.wait(lock, [&] { return self.state != State::Waiting; });
    LeaveEntry(id, known);
}

bool VirtualClock::WaitFor(Milliseconds duration, const std::function<bool()>& isSignalled,
                           const std::function<bool(Duration)>& wakeUp)
{
    Lock lock(mutex_);
    const auto takeSignal = [&] { return isSignalled() && wakeUp(Duration::zero()); };
    if (takeSignal()) {
        return true;
    }
    const bool known = IsKnown();
    const int id = OwnEntry();
    Thread& self = threads_[id];
    self = {State::Waiting, now_ + duration, &isSignalled};
    changed_.notify_all();
    MoveOnWhileSettled();
    bool signalled = false;
    while (!(signalled = takeSignal()) && self.state == State::Waiting) {
        changed_.wait_for(lock, kRecheck);
        MoveOnWhileSettled();
    }
    LeaveEntry(id, known);
    return signalled;
}

void VirtualClock::WaitOutside(const std::function<bool()>& isReady, const std::function<void()>& block)
{
    {
        Lock lock(mutex_);
        if (IsKnown()) {
            threads_[knownAs.id] = {State::Outside, std::nullopt, &isReady};
            MoveOnWhileSettled();
        }
    }
    block();
    // Also for a thread that the clock does not know: a thread that ends signals its handle
    // inside the clock's lock, so its waiter goes on only once the clock is done with it.
    Lock lock(mutex_);
    if (IsKnown()) {
        threads_[knownAs.id] = {};
    }
    changed_.notify_all();
}

void VirtualClock::Signalled()
{
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

int VirtualClock::AddThread()
{
    std::lock_guard lock(mutex_);
    const int id = nextId_++;
    threads_[id];
    return id;
}

void VirtualClock::EnterThread(int id)
{
    knownAs = {serial_, id};
}

void VirtualClock::EndThread(int id, const std::function<void()>& signalEnd)
{
    Lock lock(mutex_);
    signalEnd();
    threads_.erase(id);
    if (IsKnown() && knownAs.id == id) {
        knownAs = {};
    }
    MoveOnWhileSettled();
    changed_.notify_all();
}

void VirtualClock::Advance(Milliseconds duration)
{
    Lock lock(mutex_);
    limit_ = now_ + duration;
    Duration lastNow = now_;
    auto lastStep = std::chrono::steady_clock::now();
    MoveOnWhileSettled();
    while (now_ != limit_ || !AllSettled()) {
        if (now_ != lastNow) {
            lastNow = now_;
            lastStep = std::chrono::steady_clock::now();
        } else if (std::chrono::steady_clock::now() - lastStep > kSettleLimit) {
            break;
        }
        changed_.wait_for(lock, kRecheck);
        MoveOnWhileSettled();
    }
    if (mode_ == Mode::AutoAdvance) {
        limit_ = kForever;
    }
}

void VirtualClock::AddCallingThread()
{
    const int id = AddThread();
    EnterThread(id);
}

void VirtualClock::RemoveCallingThread()
{
    if (IsKnown()) {
        EndThread(knownAs.id, [] {});
    }
}

bool VirtualClock::WaitForSleepers(std::size_t count)
{
    Lock lock(mutex_);
    return changed_.wait_for(lock, kSettleLimit, [&] { return WaitingCount() >= count; });
}

std::vector<Milliseconds> VirtualClock::Sleeps()
{
    std::lock_guard lock(mutex_);
    return sleeps_;
}

bool VirtualClock::IsKnown() const
{
    return knownAs.clock == serial_;
}

// The calling thread's entry; one that the clock does not know gets one for the time of its
// sleep or wait.
int VirtualClock::OwnEntry()
{
    if (IsKnown()) {
        return knownAs.id;
    }
    const int id = nextId_++;
    threads_[id];
    return id;
}

void VirtualClock::LeaveEntry(int id, bool known)
{
    if (known) {
        threads_[id] = {};
    } else {
        threads_.erase(id);
        MoveOnWhileSettled();
    }
    changed_.notify_all();
}

// No known thread is busy, and none waits for something that is already there (a waiter
// that is told so wakes to take it).
bool VirtualClock::AllSettled()
{
    for (const auto& [id, thread] : threads_) {
        if (thread.state == State::Busy) {
            return false;
        }
        if (thread.isReady != nullptr && (*thread.isReady)()) {
            if (thread.state == State::Waiting) {
                changed_.notify_all();
            }
            return false;
        }
    }
    return true;
}

// Sleeps and waits whose deadline has come end; the thread is busy again from that moment.
void VirtualClock::ReleaseDue()
{
    for (auto& [id, thread] : threads_) {
        if (thread.state == State::Waiting && thread.deadline && *thread.deadline <= now_) {
            thread.state = State::Busy;
        }
    }
}

void VirtualClock::MoveOnWhileSettled()
{
    ReleaseDue();
    while (AllSettled()) {
        Duration next = limit_;
        for (const auto& [id, thread] : threads_) {
            if (thread.state == State::Waiting && thread.deadline) {
                next = std::min(next, *thread.deadline);
            }
        }
        if (next == kForever || next <= now_) {
            return;
        }
        now_ = next;
        ReleaseDue();
        changed_.notify_all();
    }
}

std::size_t VirtualClock::WaitingCount() const
{
    return static_cast<std::size_t>(std::count_if(
        threads_.begin(), threads_.end(), [](const auto& entry) { return entry.second.state == State::Waiting; }));
}

}  // namespace platform::testing
