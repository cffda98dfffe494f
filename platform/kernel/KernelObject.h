// The objects behind kernel handles. Waitable objects carry a signalled state.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/kernel/Clock.h"
#include "platform/kernel/WinDef.h"

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;

    bool IsSignalled();
    // Whether a wait would end now, without taking the signal.
    bool PeekSignalled();
    // Real-time wait for the signal, at most timeout; a waiter of an auto-reset object takes it.
    bool WaitSignalled(Duration timeout);
    // Waits for the signal without taking it.
    void WaitUntilSignalled();
    void Signal();
    void Reset();

protected:
    explicit KernelObject(bool autoReset, bool signalled) : autoReset_(autoReset), signalled_(signalled) {}

private:
    bool TakeSignalLocked();

    const bool autoReset_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_;
};

class EventObject final : public KernelObject {
public:
    EventObject(bool manualReset, bool initialState) : KernelObject(!manualReset, initialState) {}
};

class ThreadObject final : public KernelObject {
public:
    ThreadObject() : KernelObject(false, false) {}
    void Finish(DWORD exitCode);
    DWORD ExitCode();

private:
    std::mutex mutex_;
    DWORD exitCode_ = STILL_ACTIVE;
};

// The process-wide handle table. Handles stay valid until closed; the object lives on while
// anyone (a running thread, a waiter) still holds it.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);
std::size_t OpenHandleCount();
// Platform threads that have started and not yet ended.
std::size_t RunningThreadCount();

}  // namespace platform
