// Kernel services of the platform: the last error, handles, threads, events, waits, sleeping.
#pragma once

#include "platform/kernel/WinDef.h"

DWORD GetLastError();
void SetLastError(DWORD error);

BOOL CloseHandle(HANDLE handle);

inline constexpr DWORD DUPLICATE_SAME_ACCESS = 0x2;
// Within this process only: the new handle refers to the same object and is closed on its own.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD access,
                     BOOL inherit, DWORD options);
HANDLE GetCurrentProcess();

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID parameter);
inline constexpr DWORD CREATE_SUSPENDED = 0x4;
// The thread runs at once; its handle is signalled when it ends. Suspended creation is not
// offered. Returns nullptr with the last error set when no thread could be made.
HANDLE CreateThread(LPVOID security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId);
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// Unnamed events only; a name is refused with ERROR_NOT_SUPPORTED.
HANDLE CreateEventW(LPVOID security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// WAIT_OBJECT_0 when the object is signalled, WAIT_TIMEOUT when the time ran out first, and
// WAIT_FAILED with the last error for a bad handle. Time passes on the clock seam.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

void Sleep(DWORD milliseconds);
DWORD GetTickCount();
