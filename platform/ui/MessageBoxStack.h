// The message boxes that are open, from any number of threads: each thread waits in Show
// until its own box is dismissed. The top box is the one shown last.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/framework/MessageBox.h"

namespace platform {

class MessageBoxStack {
public:
    // Called, outside the stack's lock, whenever a box opens or closes.
    explicit MessageBoxStack(std::function<void()> changed = {}) : changed_(std::move(changed)) {}

    // Blocks until the box is dismissed and returns the button; IDOK once the stack is closed.
    int Show(const MessageBoxRequest& request);
    // Bottom to top.
    std::vector<MessageBoxRequest> Open() const;
    bool DismissTop(int button);
    // Dismisses every open box with IDOK, and every later one at once.
    void Close();

private:
    struct Entry {
        MessageBoxRequest request;
        int button = 0;
        bool dismissed = false;
    };

    void Changed() const;

    std::function<void()> changed_;
    mutable std::mutex mutex_;
    std::condition_variable dismissed_;
    std::vector<std::shared_ptr<Entry>> open_;
    bool closed_ = false;
};

}  // namespace platform
