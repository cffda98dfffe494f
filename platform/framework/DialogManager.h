// The dialog manager: what keys, typing and clicks do to the active dialog, and how text,
// focus and enabling change its controls.
#pragma once

#include <string>

#include "platform/framework/Input.h"
#include "platform/framework/Window.h"

namespace platform {

// Edits raise EN_CHANGE when their text changes.
void SetText(Window& window, std::u16string text);
// A control takes the focus; the dialog itself takes it with WM_SETFOCUS.
void SetFocusTo(Window& window);
// Where the dialog's default WM_SETFOCUS puts the focus: back on the control that had it,
// or on the first tab stop.
void RestoreFocus(Window& dialog);
void FocusFirstTabStop(Window& dialog);
// Returns whether the window was disabled. A control that loses the focus this way hands it on.
bool EnableWindowOf(Window& window, bool enable);
// The command of a button, as the dialog manager raises it: a disabled control holds it back.
void RaiseCommand(Window& dialog, int id);
void HandleInput(Window& dialog, const Input& input);

}  // namespace platform
