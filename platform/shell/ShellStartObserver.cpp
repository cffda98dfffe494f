/*
 * Keeps one process-wide observer behind a mutex. NotifyShellStart calls the observer while
 * holding that lock, so an observer must not call SetShellStartObserver or NotifyShellStart
 * itself.
 */
#include "platform/shell/ShellStartObserver.h"

#include <mutex>

namespace {

struct Observer {
    std::mutex mutex;
    platform::ShellStartObserver observer;
};

Observer& TheObserver()
{
    static auto* observer = new Observer;
    return *observer;
}

}  // namespace

namespace platform {

void SetShellStartObserver(ShellStartObserver observer)
{
    std::lock_guard lock(TheObserver().mutex);
    TheObserver().observer = std::move(observer);
}

void NotifyShellStart(const std::u16string& call, DWORD classes)
{
    std::lock_guard lock(TheObserver().mutex);
    // An empty function, as left by nullptr, means nobody is told.
    if (TheObserver().observer) {
        TheObserver().observer(call, classes);
    }
}

}  // namespace platform
