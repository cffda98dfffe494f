#include "platform/framework/MessageBox.h"

#include <cstdio>
#include <mutex>

#include "platform/testing/MessageBoxRecorder.h"
#include "platform/text/CodePage.h"

namespace {

struct Presenters {
    std::mutex mutex;
    platform::MessageBoxPresenter presenter;
    platform::testing::MessageBoxRecorder* recorder = nullptr;
};

Presenters& ThePresenters()
{
    static auto* presenters = new Presenters;
    return *presenters;
}

}  // namespace

namespace platform {

std::string MessageBoxLine(const MessageBoxRequest& request)
{
    std::string line = "[" + ToUtf8(request.caption) + "] ";
    for (char ch : ToUtf8(request.text)) {
        if (ch == '\n') {
            line += "\\n";
        } else {
            line += ch;
        }
    }
    return line;
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard lock(ThePresenters().mutex);
    ThePresenters().presenter = std::move(presenter);
}

}  // namespace platform

namespace platform::testing {

MessageBoxRecorder::MessageBoxRecorder()
{
    std::lock_guard lock(ThePresenters().mutex);
    ThePresenters().recorder = this;
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    std::lock_guard lock(ThePresenters().mutex);
    ThePresenters().recorder = nullptr;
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

}  // namespace platform::testing

namespace {

// The recorder is told of a box under the presenters' lock, so it cannot go away meanwhile.
bool Record(const platform::MessageBoxRequest& request)
{
    std::lock_guard lock(ThePresenters().mutex);
    auto* recorder = ThePresenters().recorder;
    if (recorder == nullptr) {
        return false;
    }
    recorder->Add({request.owner, request.text, request.caption, request.type, std::this_thread::get_id()});
    return true;
}

}  // namespace

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    const platform::MessageBoxRequest request{owner, text != nullptr ? text : u"",
                                              caption != nullptr ? caption : u"Error", type};
    if (Record(request)) {
        return IDOK;
    }
    platform::MessageBoxPresenter presenter;
    {
        std::lock_guard lock(ThePresenters().mutex);
        presenter = ThePresenters().presenter;
    }
    if (presenter) {
        return presenter(request);
    }
    std::printf("%s\n", platform::MessageBoxLine(request).c_str());
    std::fflush(stdout);
    return IDOK;
}
