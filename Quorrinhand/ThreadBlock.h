// Starting a server thread with a block of its own: the block comes from the C heap with its own
// handles of the server's events, and the thread frees it when it ends.
#pragma once

#include <cstdlib>

#include "Quorrinhand/VibrationServer.h"
#include "platform/kernel/Kernel.h"

inline HANDLE DuplicateOf(HANDLE handle)
{
    HANDLE copy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return copy;
}

inline void CloseBlockHandles(PlaybackJob& job)
{
    CloseHandle(job.hCancelEvent);
}

inline void CloseBlockHandles(ConnectionContext& context)
{
    CloseHandle(context.hCancelEvent);
}

inline void CloseBlockHandles(AcceptContext& context)
{
    CloseHandle(context.hStopEvent);
    CloseHandle(context.hCancelEvent);
}

// The thread's end of its block.
template <typename Block>
void FreeThreadBlock(Block* block)
{
    CloseBlockHandles(*block);
    std::free(block);
}

// fill sets the block's fields. Returns the new thread's handle, or nullptr when no block or no
// thread could be had; the block is then gone again.
template <typename Block, typename Fill>
HANDLE StartThreadWithBlock(LPTHREAD_START_ROUTINE procedure, Fill fill)
{
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr) {
        return nullptr;
    }
    fill(*block);
    HANDLE thread = CreateThread(nullptr, 0, procedure, block, 0, nullptr);
    if (thread == nullptr) {
        FreeThreadBlock(block);
    }
    return thread;
}

// For threads whose handle nobody keeps.
template <typename Block, typename Fill>
bool StartDetachedThreadWithBlock(LPTHREAD_START_ROUTINE procedure, Fill fill)
{
    HANDLE thread = StartThreadWithBlock<Block>(procedure, fill);
    if (thread == nullptr) {
        return false;
    }
    CloseHandle(thread);
    return true;
}
