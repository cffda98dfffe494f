// Running a dialog modally: its window and controls made from the template, the loop that
// takes the thread's messages and input until the dialog ends, and nesting.
#pragma once

#include "platform/framework/Resources.h"
#include "platform/framework/WinUser.h"

class CWnd;

namespace platform {

INT_PTR RunModal(CWnd& dialog, const DialogTemplate& dialogTemplate, HWND owner);
// The innermost dialog that runs modally on this thread, or nullptr.
HWND ActiveModalDialog();
// Ends the dialog and every dialog that runs inside it, those with IDCANCEL.
void EndModal(HWND dialog, INT_PTR result);

}  // namespace platform
