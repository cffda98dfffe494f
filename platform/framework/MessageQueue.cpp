/*
 * Per-thread FIFO queues, each guarded by its own mutex. Post appends and wakes one taker. Take
 * blocks until an item exists, then wakes every room waiter, and Clear empties the queue and wakes
 * them too. One process-wide input route, set by SetInputQueue, names the queue that PostInput and
 * WaitForInputRoom use; with no queue set, input is dropped and room is reported at once.
 */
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

std::shared_ptr<platform::MessageQueue> InputQueue()
{
    std::lock_guard lock(TheInputRoute().mutex);
    return TheInputRoute().queue;
}

}  // namespace

namespace platform {

void MessageQueue::Post(Item item)
{
    {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }
    // Notified after the lock is released, so the woken taker does not block straight away on the
    // mutex.
    posted_.notify_one();
}

MessageQueue::Item MessageQueue::Take()
{
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return !items_.empty(); });
    Item item = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    // Wakes WaitForRoom callers, which wait on taken_. All of them are woken, since each may wait
    // with its own limit.
    taken_.notify_all();
    return item;
}

void MessageQueue::Clear()
{
    {
        std::lock_guard lock(mutex_);
        items_.clear();
    }
    taken_.notify_all();
}

bool MessageQueue::WaitForRoom(std::size_t limit, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return taken_.wait_for(lock, timeout, [&] { return items_.size() < limit; });
}

std::shared_ptr<MessageQueue> CurrentThreadQueue()
{
    // Made on the thread's first call; later calls on that thread share the same queue.
    thread_local auto queue = std::make_shared<MessageQueue>();
    return queue;
}

void SetInputQueue(std::shared_ptr<MessageQueue> queue)
{
    std::lock_guard lock(TheInputRoute().mutex);
    TheInputRoute().queue = std::move(queue);
}

bool WaitForInputRoom(std::size_t limit, std::chrono::milliseconds timeout)
{
    const std::shared_ptr<MessageQueue> queue = InputQueue();
    return !queue || queue->WaitForRoom(limit, timeout);
}

void PostInput(Input input)
{
    if (const std::shared_ptr<MessageQueue> queue = InputQueue()) {
        queue->Post(std::move(input));
    }
}

}  // namespace platform
