/*
 * Each Show call adds a shared entry to open_ and waits on dismissed_ for that entry's flag;
 * DismissTop and Close set the flags under mutex_, then wake every waiter and call the change
 * callback outside the lock.
 */
#include "platform/ui/MessageBoxStack.h"

namespace platform {

int MessageBoxStack::Show(const MessageBoxRequest& request)
{
    // Shared so the entry survives its removal from open_ while its own thread still reads the
    // button.
    auto entry = std::make_shared<Entry>(Entry{request});
    {
        std::lock_guard lock(mutex_);
        if (closed_) {
            // After Close a box is never listed and no change is reported.
            return IDOK;
        }
        open_.push_back(entry);
    }
    Changed();
    std::unique_lock lock(mutex_);
    dismissed_.wait(lock, [&] { return entry->dismissed; });
    return entry->button;
}

std::vector<MessageBoxRequest> MessageBoxStack::Open() const
{
    std::lock_guard lock(mutex_);
    std::vector<MessageBoxRequest> requests;
    for (const auto& entry : open_) {
        requests.push_back(entry->request);
    }
    return requests;
}

bool MessageBoxStack::DismissTop(int button)
{
    {
        std::lock_guard lock(mutex_);
        if (open_.empty()) {
            return false;
        }
        open_.back()->button = button;
        open_.back()->dismissed = true;
        open_.pop_back();
    }
    dismissed_.notify_all();
    Changed();
    return true;
}

void MessageBoxStack::Close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        for (const auto& entry : open_) {
            entry->button = IDOK;
            entry->dismissed = true;
        }
        open_.clear();
    }
    dismissed_.notify_all();
    Changed();
}

void MessageBoxStack::Changed() const
{
    if (changed_) {
        changed_();
    }
}

}  // namespace platform
