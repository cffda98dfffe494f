// Turns SIGINT, SIGTERM and SIGHUP into a call on a thread of its own. The signals are blocked
// in the thread that makes the watcher and in every thread it makes afterwards, and are read
// from a signal descriptor: no handler runs, so nothing has to be async-signal-safe.
#pragma once

#include <signal.h>

#include <functional>
#include <thread>

#include "platform/ui/SelfPipe.h"

namespace platform {

class SignalWatcher {
public:
    // Make it before any other thread of the program.
    explicit SignalWatcher(std::function<void()> onSignal);
    ~SignalWatcher();
    SignalWatcher(const SignalWatcher&) = delete;
    SignalWatcher& operator=(const SignalWatcher&) = delete;

private:
    void Watch();

    std::function<void()> onSignal_;
    sigset_t previousMask_;
    int signals_ = -1;
    SelfPipe stop_;
    std::thread thread_;
};

}  // namespace platform
