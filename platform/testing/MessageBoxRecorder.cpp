/*
 * Installs itself as the message-box interceptor for its lifetime, so every box shown goes to
 * Present. Present records the box with the calling thread and answers IDOK without showing
 * anything. All access to the list goes through one mutex, and Add wakes WaitForBoxes so a test
 * can wait for boxes shown on other threads.
 */
#include "platform/testing/MessageBoxRecorder.h"

namespace platform::testing {

MessageBoxRecorder::MessageBoxRecorder()
{
    SetMessageBoxInterceptor(this);
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    SetMessageBoxInterceptor(nullptr);
}

std::vector<RecordedMessageBox> MessageBoxRecorder::Boxes()
{
    std::lock_guard lock(mutex_);
    return boxes_;
}

std::vector<std::u16string> MessageBoxRecorder::Texts()
{
    std::lock_guard lock(mutex_);
    std::vector<std::u16string> texts;
    for (const auto& box : boxes_) {
        texts.push_back(box.text);
    }
    return texts;
}

bool MessageBoxRecorder::WaitForBoxes(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    return shown_.wait_for(lock, timeout, [&] { return boxes_.size() >= count; });
}

void MessageBoxRecorder::Clear()
{
    std::lock_guard lock(mutex_);
    boxes_.clear();
}

void MessageBoxRecorder::Add(RecordedMessageBox box)
{
    std::lock_guard lock(mutex_);
    boxes_.push_back(std::move(box));
    shown_.notify_all();
}

int MessageBoxRecorder::Present(const MessageBoxRequest& request)
{
    Add({request.owner, request.text, request.caption, request.type, std::this_thread::get_id()});
    return IDOK;
}

}  // namespace platform::testing
