// One message queue per thread: posted messages and input wait here, in the order they came,
// until the thread's modal loop takes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <variant>

#include "platform/framework/Input.h"
#include "platform/framework/WinUser.h"

namespace platform {

class MessageQueue {
public:
    using Item = std::variant<MSG, Input>;

    void Post(Item item);
    // Blocks until an item is there.
    Item Take();
    void Clear();
    // Blocks until fewer than limit items wait or the time is up; true when there is room.
    bool WaitForRoom(std::size_t limit, std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable taken_;
    std::deque<Item> items_;
};

std::shared_ptr<MessageQueue> CurrentThreadQueue();
// Where PostInput delivers; nullptr drops input.
void SetInputQueue(std::shared_ptr<MessageQueue> queue);
// WaitForRoom on the queue that PostInput delivers to; true at once when there is none.
bool WaitForInputRoom(std::size_t limit, std::chrono::milliseconds timeout);

}  // namespace platform
