// Turns SIGINT, SIGTERM and SIGHUP into a call on a thread of its own, outside the handler.
#pragma once

#include <csignal>
#include <functional>
#include <thread>

#include "platform/ui/SelfPipe.h"

namespace platform {

class SignalWatcher {
public:
    explicit SignalWatcher(std::function<void()> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    void Watch();

    std::function<void()> onSignal_;
    SelfPipe signalled_;
    SelfPipe stop_;
    struct sigaction previous_[3] = {};
    std::thread thread_;
};

}  // namespace platform
