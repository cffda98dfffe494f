// The message box seam: tests take every box before the front end sees it.
#pragma once

#include "platform/framework/MessageBox.h"

namespace platform {

// A presenter ahead of the front end's: while one is set it takes every box, from any thread,
// and the front end sees none; tests record the boxes this way. It is called under a lock that
// SetMessageBoxInterceptor also takes, so it cannot go away during a call.
class MessageBoxInterceptor {
public:
    virtual ~MessageBoxInterceptor() = default;
    virtual int Present(const MessageBoxRequest& request) = 0;
};
void SetMessageBoxInterceptor(MessageBoxInterceptor* interceptor);

}  // namespace platform
