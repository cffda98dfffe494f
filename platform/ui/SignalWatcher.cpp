#include "platform/ui/SignalWatcher.h"

#include <poll.h>

#include <atomic>

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const platform::SelfPipe*> signalPipe{nullptr};

void OnSignal(int)
{
    if (const platform::SelfPipe* pipe = signalPipe.load()) {
        pipe->Notify();
    }
}

}  // namespace

namespace platform {

SignalWatcher::SignalWatcher(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    signalPipe = &signalled_;
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &action, &previous_[i]);
    }
    thread_ = std::thread(&SignalWatcher::Watch, this);
}

SignalWatcher::~SignalWatcher()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], &previous_[i], nullptr);
    }
    signalPipe = nullptr;
    stop_.Notify();
    thread_.join();
}

void SignalWatcher::Watch()
{
    pollfd fds[2] = {{signalled_.ReadEnd(), POLLIN, 0}, {stop_.ReadEnd(), POLLIN, 0}};
    while (true) {
        if (poll(fds, 2, -1) < 0) {
            continue;
        }
        if (fds[1].revents != 0) {
            return;
        }
        if (fds[0].revents != 0) {
            signalled_.Drain();
            onSignal_();
        }
    }
}

}  // namespace platform
