/*
 * Blocks SIGINT, SIGTERM and SIGHUP in the calling thread and reads them from a signalfd on a
 * watcher thread, which calls onSignal after each batch. The destructor stops that thread through
 * the self-pipe, then closes the descriptor and restores the previous signal mask.
 */
#include "platform/ui/SignalWatcher.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace {

sigset_t CloseSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    return signals;
}

}  // namespace

namespace platform {

SignalWatcher::SignalWatcher(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    const sigset_t signals = CloseSignals();
    // The mask is set before the thread starts, so the watcher thread inherits the blocked signals
    // as well.
    pthread_sigmask(SIG_BLOCK, &signals, &previousMask_);
    signals_ = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signals_ < 0) {
        const int error = errno;
        // On failure the previous mask is restored, so a throwing constructor leaves the signal
        // mask as it found it.
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
        throw std::system_error(error, std::generic_category(), "signalfd");
    }
    thread_ = std::thread(&SignalWatcher::Watch, this);
}

SignalWatcher::~SignalWatcher()
{
    stop_.Notify();
    thread_.join();
    close(signals_);
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void SignalWatcher::Watch()
{
    pollfd fds[2] = {{signals_, POLLIN, 0}, {stop_.ReadEnd(), POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        if (fds[1].revents != 0) {
            return;
        }
        signalfd_siginfo received;
        bool signalled = false;
        // Reads until the non-blocking descriptor is empty, so several signals that arrive
        // together lead to a single call.
        while (read(signals_, &received, sizeof(received)) == static_cast<ssize_t>(sizeof(received))) {
            signalled = true;
        }
        if (signalled) {
            onSignal_();
        }
    }
}

}  // namespace platform
