/*
 * Exercises the platform's Win32-style kernel calls: thread creation and exit codes, manual- and
 * auto-reset events, closing and duplicating handles, and the per-thread last error. Creation
 * failures are injected with platform::SetKernelFaults, whose counts name which later call fails.
 * Calling it again starts the count from zero. platform::OpenHandleCount lets a test check that
 * creating and closing a handle leaves the count where it was.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelFaults.h"
#include "platform/kernel/KernelObject.h"

namespace {

// Thread body that returns its pointer-sized parameter as the exit code, narrowed to DWORD, so 42
// passed in comes back as 42.
DWORD ReturnParameter(LPVOID parameter)
{
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(parameter));
}

// Thread body that blocks on the event handle it is given, so the test decides when the thread
// ends; it then exits with 7.
DWORD WaitForEventThenExit(LPVOID parameter)
{
    WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
    return 7;
}

TEST(Threads, ExitCodeIsStillActiveUntilTheThreadEnds)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForEventThenExit, event, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    DWORD code = 0;
    // The thread is still blocked on the unsignalled event, so its exit code reads STILL_ACTIVE
    // and a zero-timeout wait on it times out.
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);

    // Signalling the manual-reset event releases the thread, and only after the infinite wait on
    // the thread does its exit code read 7.
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_TRUE(CloseHandle(event));
}

TEST(Threads, ParameterReachesTheThread)
{
    HANDLE thread = CreateThread(nullptr, 0, ReturnParameter, reinterpret_cast<LPVOID>(42), 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 42u);
    CloseHandle(thread);
}

TEST(Threads, InjectedFailureReturnsNullWithAnError)
{
    // threadCreationFails = 1 makes the first CreateThread after this call fail. Clearing the last
    // error first shows that the failure sets a nonzero error itself. The next call is past the
    // first, so it succeeds.
    platform::SetKernelFaults({.threadCreationFails = 1});
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, ReturnParameter, nullptr, 0, nullptr), nullptr);
    EXPECT_NE(GetLastError(), 0u);
    HANDLE next = CreateThread(nullptr, 0, ReturnParameter, nullptr, 0, nullptr);
    EXPECT_NE(next, nullptr);
    WaitForSingleObject(next, INFINITE);
    CloseHandle(next);
}

TEST(Events, ManualResetStaysSignalledAutoResetIsTaken)
{
    HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The auto-reset event starts signalled, because the third argument is TRUE.
    HANDLE automatic = CreateEventW(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
    SetEvent(manual);
    // With manual reset, a successful wait leaves the signal set, so two waits in a row succeed
    // until ResetEvent clears it.
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

    // With auto reset, the first wait takes the initial signal, so the next zero-timeout wait
    // times out.
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
    CloseHandle(manual);
    CloseHandle(automatic);
}

TEST(Events, NamedEventsAndInjectedFailuresAreRefused)
{
    // Any event name is refused with ERROR_NOT_SUPPORTED.
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"name"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
    // eventCreationFails = 2 fails only the second creation, with ERROR_NOT_ENOUGH_MEMORY. The
    // first and third creations succeed.
    platform::SetKernelFaults({.eventCreationFails = 2});
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE(first, nullptr);
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    HANDLE third = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE(third, nullptr);
    CloseHandle(first);
    CloseHandle(third);
}

TEST(Events, FaultsSetAgainCountTheirCallsAfresh)
{
    platform::SetKernelFaults({.eventCreationFails = 1});
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr);
    // Setting the same fault again restarts the count, so the first call after it is again the one
    // that fails. Without the restart the count would already be past 1 and this call would
    // succeed.
    platform::SetKernelFaults({.eventCreationFails = 1});
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, nullptr), nullptr);
    HANDLE next = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_NE(next, nullptr);
    CloseHandle(next);
}

TEST(Handles, BadAndClosedHandlesFailCleanly)
{
    // Counts are compared with the value taken before, so handles open elsewhere in the process do
    // not matter.
    const std::size_t before = platform::OpenHandleCount();
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(platform::OpenHandleCount(), before + 1);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(platform::OpenHandleCount(), before);
    // A second close of the same handle fails with ERROR_INVALID_HANDLE. Waiting on that handle
    // gives WAIT_FAILED, and SetEvent on nullptr returns FALSE.
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(nullptr));
}

TEST(LastError, IsKeptPerThread)
{
    // The new thread starts with last error 0 rather than the creator's 1234, and its own
    // SetLastError(99) does not reach the creator. The value the thread saw comes back as its exit
    // code.
    SetLastError(1234);
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID) -> DWORD {
            const DWORD seen = GetLastError();
            SetLastError(99);
            return seen;
        },
        nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    // Starting at 1 means a 0 read afterwards can only have come from GetExitCodeThread.
    DWORD seen = 1;
    GetExitCodeThread(thread, &seen);
    CloseHandle(thread);
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(GetLastError(), 1234u);
}

}  // namespace

namespace {

TEST(Handles, DuplicateOutlivesTheOriginal)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE copy = nullptr;
    // The duplicate refers to the same event, so the signal set through the original is still seen
    // through the copy after the original is closed.
    ASSERT_TRUE(
        DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS));
    SetEvent(event);
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(WaitForSingleObject(copy, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(copy));
    // Duplicating the original after it has been closed fails.
    EXPECT_FALSE(DuplicateHandle(GetCurrentProcess(), event, GetCurrentProcess(), &copy, 0, FALSE, 0));
}

}  // namespace
