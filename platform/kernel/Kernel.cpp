/*
 * Implements the kernel calls over the handle table and the clock seam. Handles name shared
 * objects. Every timed wait, sleep and tick count goes through CurrentClock(), and a new thread is
 * told to the clock before it runs. Thread and event creation first consult the fault settings,
 * which SetKernelFaults sets to make the Nth creation fail. The last error is kept per thread.
 */
#include "platform/kernel/Kernel.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelFaults.h"
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/NthCall.h"

namespace {

struct KernelFaultState {
    std::mutex mutex;
    platform::KernelFaults faults;
    int threadsCreated = 0;
    int eventsCreated = 0;
};

KernelFaultState& TheFaults()
{
    static auto* state = new KernelFaultState;
    return *state;
}

bool ThreadCreationFails()
{
    std::lock_guard lock(TheFaults().mutex);
    // Counts this creation; true only for the Nth since the last SetKernelFaults. With
    // threadCreationFails 2, the second CreateThread fails and every later one goes ahead.
    return platform::IsTheNthCall(TheFaults().threadsCreated, TheFaults().faults.threadCreationFails);
}

bool EventCreationFails()
{
    std::lock_guard lock(TheFaults().mutex);
    return platform::IsTheNthCall(TheFaults().eventsCreated, TheFaults().faults.eventCreationFails);
}

// Each thread sees only errors set on it, starting from ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
std::atomic<std::size_t> runningThreads{0};

template <typename Object>
std::shared_ptr<Object> Lookup(HANDLE handle)
{
    // Null for an unknown handle and also for an object of another kind, such as an event handle
    // given to GetExitCodeThread; both set ERROR_INVALID_HANDLE.
    auto object = std::dynamic_pointer_cast<Object>(platform::LookupHandle(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

}  // namespace

namespace platform {

void SetKernelFaults(const KernelFaults& faults)
{
    std::lock_guard lock(TheFaults().mutex);
    TheFaults().faults = faults;
    TheFaults().threadsCreated = 0;
    TheFaults().eventsCreated = 0;
}

std::size_t RunningThreadCount()
{
    return runningThreads.load();
}

}  // namespace platform

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD error)
{
    lastError = error;
}

BOOL CloseHandle(HANDLE handle)
{
    if (!platform::RemoveHandle(handle)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HANDLE GetCurrentProcess()
{
    // -1 is the same value as INVALID_HANDLE_VALUE. It names no table entry, since table handles
    // start at 0x100.
    return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));
}

BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD, BOOL, DWORD)
{
    if (sourceProcess != GetCurrentProcess() || targetProcess != GetCurrentProcess() || target == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto object = platform::LookupHandle(source);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *target = platform::InsertHandle(std::move(object));
    return TRUE;
}

HANDLE CreateThread(LPVOID, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags, LPDWORD threadId)
{
    // Suspended creation is refused: the thread is started at once.
    if (start == nullptr || (flags & CREATE_SUSPENDED) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (ThreadCreationFails()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    static std::atomic<DWORD> nextThreadId{1};
    auto thread = std::make_shared<platform::ThreadObject>();
    // Known to the clock before it runs, so that time cannot move on before it has started.
    platform::Clock& clock = platform::CurrentClock();
    const int clockId = clock.AddThread();
    try {
        ++runningThreads;
        // The lambda holds the clock by reference. SetClock's rule has the caller keep the clock
        // alive while any thread may use it.
        std::thread([thread, start, parameter, &clock, clockId] {
            clock.EnterThread(clockId);
            const DWORD exitCode = start(parameter);
            // The exit code is stored and the handle signalled through the clock's EndThread, and
            // the running count drops only after that.
            clock.EndThread(clockId, [&] { thread->Finish(exitCode); });
            --runningThreads;
        }).detach();
    } catch (const std::system_error&) {
        // std::thread throws system_error when no thread could be started. The clock's entry is
        // ended with nothing to signal, and the count is taken back.
        clock.EndThread(clockId, [] {});
        --runningThreads;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Ids count from 1 and advance only when a caller asks for one.
    if (threadId != nullptr) {
        *threadId = nextThreadId++;
    }
    return platform::InsertHandle(thread);
}

BOOL GetExitCodeThread(HANDLE handle, LPDWORD exitCode)
{
    const auto thread = Lookup<platform::ThreadObject>(handle);
    if (!thread || exitCode == nullptr) {
        return FALSE;
    }
    *exitCode = thread->ExitCode();
    return TRUE;
}

HANDLE CreateEventW(LPVOID, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (EventCreationFails()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return platform::InsertHandle(std::make_shared<platform::EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE handle)
{
    const auto event = Lookup<platform::EventObject>(handle);
    if (!event) {
        return FALSE;
    }
    event->Signal();
    platform::CurrentClock().Signalled();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle)
{
    const auto event = Lookup<platform::EventObject>(handle);
    if (!event) {
        return FALSE;
    }
    event->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    const auto object = Lookup<platform::KernelObject>(handle);
    if (!object) {
        return WAIT_FAILED;
    }
    if (milliseconds == 0) {
        // A zero time-out only checks. It takes an auto-reset event's signal if one is there.
        return object->IsSignalled() ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }
    if (milliseconds == INFINITE) {
        // The signal is taken only once the clock counts the thread as running again: a signal
        // gone while the clock still saw the thread waiting would let time move on.
        do {
            platform::CurrentClock().WaitOutside([&] { return object->PeekSignalled(); },
                                                 [&] { object->WaitUntilSignalled(); });
        } while (!object->IsSignalled());
        return WAIT_OBJECT_0;
    }
    // The clock decides how time passes. The real clock simply waits in real time for the full
    // duration.
    const bool signalled = platform::CurrentClock().WaitFor(
        platform::Milliseconds(milliseconds), [&] { return object->PeekSignalled(); },
        [&](platform::Duration timeout) { return object->WaitSignalled(timeout); });
    return signalled ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

void Sleep(DWORD milliseconds)
{
    platform::CurrentClock().SleepFor(platform::Milliseconds(milliseconds));
}

DWORD GetTickCount()
{
    // Milliseconds since the clock started, cut to 32 bits, so the value wraps after about 49.7
    // days.
    return static_cast<DWORD>(
        std::chrono::duration_cast<platform::Milliseconds>(platform::CurrentClock().Now()).count());
}
