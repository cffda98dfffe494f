/*
 * Implements the signalled state of kernel objects with a mutex and a condition variable, and
 * keeps the process-wide handle table. A waiter takes the signal through TakeSignalLocked, which
 * clears it for an auto-reset object and leaves it for others. PeekSignalled and
 * WaitUntilSignalled only look. Handles are table keys that count up by 4 from 0x100 and are never
 * reused.
 */
#include "platform/kernel/KernelObject.h"

#include <unordered_map>

namespace platform {

bool KernelObject::TakeSignalLocked()
{
    if (!signalled_) {
        return false;
    }
    // An auto-reset object lets one taker through per Signal. Manual-reset events and thread
    // objects stay signalled until Reset.
    if (autoReset_) {
        signalled_ = false;
    }
    return true;
}

bool KernelObject::IsSignalled()
{
    std::lock_guard lock(mutex_);
    return TakeSignalLocked();
}

bool KernelObject::PeekSignalled()
{
    std::lock_guard lock(mutex_);
    return signalled_;
}

bool KernelObject::WaitSignalled(Duration timeout)
{
    std::unique_lock lock(mutex_);
    // The flag is read under the same lock once the wait ends, so a signal that comes right at the
    // time-out still counts.
    changed_.wait_for(lock, timeout, [&] { return signalled_; });
    return TakeSignalLocked();
}

void KernelObject::WaitUntilSignalled()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return signalled_; });
}

void KernelObject::Signal()
{
    std::lock_guard lock(mutex_);
    signalled_ = true;
    // All waiters wake. For an auto-reset object only the first to take the lock gets the signal;
    // the rest find it cleared.
    changed_.notify_all();
}

void KernelObject::Reset()
{
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

void ThreadObject::Finish(DWORD exitCode)
{
    {
        std::lock_guard lock(mutex_);
        // Stored before Signal, so a waiter that wakes reads the final code rather than
        // STILL_ACTIVE.
        exitCode_ = exitCode;
    }
    Signal();
}

DWORD ThreadObject::ExitCode()
{
    std::lock_guard lock(mutex_);
    return exitCode_;
}

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = 0x100;
};

HandleTable& Table()
{
    static auto* table = new HandleTable;  // never destroyed: threads may outlive static destruction
    return *table;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto handle = reinterpret_cast<HANDLE>(table.next);
    table.next += 4;
    table.objects.emplace(handle, std::move(object));
    return handle;
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(handle);
    return found != table.objects.end() ? found->second : nullptr;
}

bool RemoveHandle(HANDLE handle)
{
    HandleTable& table = Table();
    // Declared before the lock, so if this was the last reference the object is destroyed after
    // the lock is released.
    std::shared_ptr<KernelObject> object;
    std::lock_guard lock(table.mutex);
    const auto found = table.objects.find(handle);
    if (found == table.objects.end()) {
        return false;
    }
    object = std::move(found->second);
    table.objects.erase(found);
    return true;
}

std::size_t OpenHandleCount()
{
    HandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.objects.size();
}

}  // namespace platform
