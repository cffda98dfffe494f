// Records every message box while it lives, from any thread, and dismisses each with IDOK.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/MessageBoxInterceptor.h"

namespace platform::testing {

struct RecordedMessageBox {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
    std::thread::id thread;
};

class MessageBoxRecorder : public MessageBoxInterceptor {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder() override;
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    std::vector<RecordedMessageBox> Boxes();
    std::vector<std::u16string> Texts();
    // Waits in real time until at least count boxes have been shown.
    bool WaitForBoxes(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    void Clear();
    void Add(RecordedMessageBox box);

private:
    int Present(const MessageBoxRequest& request) override;

    std::mutex mutex_;
    std::condition_variable shown_;
    std::vector<RecordedMessageBox> boxes_;
};

}  // namespace platform::testing
