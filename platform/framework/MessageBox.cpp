/*
 * Routes each message box to the interceptor if one is set, otherwise to the presenter, otherwise
 * writes its line to standard output and returns IDOK. Both hooks live in a single static, guarded
 * by one mutex. The static is created once and never destroyed, so boxes still work while other
 * statics are torn down at exit.
 */
#include "platform/framework/MessageBox.h"

#include <cstdio>
#include <mutex>

#include "platform/framework/MessageBoxInterceptor.h"
#include "platform/framework/MessageBoxPresenter.h"
#include "platform/text/CodePage.h"
#include "platform/text/LineEscape.h"

namespace {

struct Presenters {
    std::mutex mutex;
    platform::MessageBoxPresenter presenter;
    platform::MessageBoxInterceptor* interceptor = nullptr;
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
    // Both parts are converted to UTF-8 and escaped, giving for example "[Error] Disk full".
    return "[" + EscapedLine(ToUtf8(request.caption)) + "] " + EscapedLine(ToUtf8(request.text));
}

void SetMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard lock(ThePresenters().mutex);
    ThePresenters().presenter = std::move(presenter);
}

void SetMessageBoxInterceptor(MessageBoxInterceptor* interceptor)
{
    std::lock_guard lock(ThePresenters().mutex);
    ThePresenters().interceptor = interceptor;
}

}  // namespace platform

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    // A null text shows as an empty string.
    const platform::MessageBoxRequest request{owner, text != nullptr ? text : u"",
                                              caption != nullptr ? caption : u"Error", type};
    platform::MessageBoxPresenter presenter;
    {
        std::lock_guard lock(ThePresenters().mutex);
        if (auto* interceptor = ThePresenters().interceptor) {
            // The interceptor runs with the lock held, so SetMessageBoxInterceptor waits until the
            // call returns.
            return interceptor->Present(request);
        }
        // The presenter is copied and called after the lock is released, so it may block or
        // install a new presenter without deadlock.
        presenter = ThePresenters().presenter;
    }
    if (presenter) {
        return presenter(request);
    }
    std::printf("%s\n", platform::MessageBoxLine(request).c_str());
    std::fflush(stdout);
    return IDOK;
}
