#include "platform/testing/ShellStartRecorder.h"

#include <mutex>

#include "platform/shell/ShellStartObserver.h"

namespace platform::testing {

namespace {

class ShellStartRecorder {
public:
    ShellStartRecorder()
    {
        SetShellStartObserver([this](const std::u16string& call, DWORD classes) {
            std::lock_guard lock(mutex_);
            starts_.push_back({call, classes});
        });
    }

    std::vector<ShellStart> Starts()
    {
        std::lock_guard lock(mutex_);
        return starts_;
    }

    void Clear()
    {
        std::lock_guard lock(mutex_);
        starts_.clear();
    }

private:
    std::mutex mutex_;
    std::vector<ShellStart> starts_;
};

ShellStartRecorder& TheRecorder()
{
    static auto* recorder = new ShellStartRecorder;  // never destroyed: threads may outlive static destruction
    return *recorder;
}

// Listens from the start of every process that reads the record.
[[maybe_unused]] const ShellStartRecorder& listening = TheRecorder();

}  // namespace

std::vector<ShellStart> ShellStarts()
{
    return TheRecorder().Starts();
}

void ResetShellStarts()
{
    TheRecorder().Clear();
}

}  // namespace platform::testing
