#include "platform/framework/MessageQueue.h"

namespace {

struct InputRoute {
    std::mutex mutex;
    std::shared_ptr<platform::MessageQueue> queue;
};

InputRoute& TheInputRoute()
{
    static auto* route = new InputRoute;  // never destroyed: readers may post during exit
    return *route;
}

}  // namespace

namespace platform {

void MessageQueue::Post(Item item)
{
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    posted_.notify_one();
}

MessageQueue::Item MessageQueue::Take()
{
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return !items_.empty(); });
    Item item = std::move(items_.front());
    items_.pop_front();
    return item;
}

void MessageQueue::Clear()
{
    std::lock_guard lock(mutex_);
    items_.clear();
}

std::shared_ptr<MessageQueue> CurrentThreadQueue()
{
    thread_local auto queue = std::make_shared<MessageQueue>();
    return queue;
}

void SetInputQueue(std::shared_ptr<MessageQueue> queue)
{
    std::lock_guard lock(TheInputRoute().mutex);
    TheInputRoute().queue = std::move(queue);
}

void PostInput(Input input)
{
    std::shared_ptr<MessageQueue> queue;
    {
        std::lock_guard lock(TheInputRoute().mutex);
        queue = TheInputRoute().queue;
    }
    if (queue) {
        queue->Post(std::move(input));
    }
}

}  // namespace platform
