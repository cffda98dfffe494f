// The platform's default processing of the messages that no message map entry handles.
#pragma once

#include "platform/framework/Window.h"

namespace platform {

LRESULT DefaultWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
void ShowMinimized(Window& dialog, bool iconic);
// The client area while restored, in pixels.
void ResizeClient(Window& dialog, int cx, int cy);
// Sends WM_PAINT; what the dialog draws replaces what it drew before.
void Repaint(Window& dialog);

}  // namespace platform
