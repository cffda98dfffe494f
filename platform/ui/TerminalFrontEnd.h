// The front end for a person at a terminal: the dialogs drawn from their views, the keyboard
// turned into input, message boxes drawn over the dialogs and dismissed with Enter.
//   Tab / Shift+Tab  next / previous control     Enter  the focused or default button
//   Esc  cancel     F1  help     F10 or Alt+Space  the system menu     F2  the caption's OK
#pragma once

#include <memory>
#include <thread>

#include "platform/ui/FrontEnd.h"
#include "platform/ui/StandardErrorHold.h"
#include "platform/ui/TerminalSession.h"

namespace platform {

class TerminalScreen;

class TerminalFrontEnd : public FrontEnd {
public:
    explicit TerminalFrontEnd(bool handheld);
    ~TerminalFrontEnd() override;

private:
    StandardErrorHold standardError_;  // taken before the screen, given back after it
    TerminalSession session_;
    std::shared_ptr<TerminalScreen> screen_;
    std::thread thread_;
};

}  // namespace platform
