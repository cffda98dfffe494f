// Input for dialogs in tests, without a front end: while an InputScript lives, the input of
// the front ends goes to the queue of the thread that made it, where the next DoModal on
// that thread takes it, in order.
#pragma once

#include <initializer_list>
#include <memory>

#include "platform/framework/MessageQueue.h"

namespace platform::testing {

class InputScript {
public:
    explicit InputScript(std::initializer_list<Input> inputs = {}) : queue_(CurrentThreadQueue())
    {
        queue_->Clear();
        SetInputQueue(queue_);
        for (const Input& input : inputs) {
            queue_->Post(input);
        }
    }

    ~InputScript()
    {
        SetInputQueue(nullptr);
        queue_->Clear();
    }

    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // From any thread.
    void Post(Input input) { queue_->Post(std::move(input)); }

private:
    std::shared_ptr<MessageQueue> queue_;
};

}  // namespace platform::testing
