// How the front end in use shows message boxes.
#pragma once

#include <functional>

#include "platform/framework/MessageBox.h"

namespace platform {

// Shows a box and returns the button that dismissed it. Without a presenter, each box is
// written to standard output as "[caption] text" and dismissed at once.
using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxPresenter(MessageBoxPresenter presenter);

}  // namespace platform
