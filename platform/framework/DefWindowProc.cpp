/*
 * Gives dialogs their default behaviour: WM_CLOSE raises IDCANCEL, system commands close, minimize
 * or restore, and WM_SETFOCUS puts back the saved focus. ShowMinimized and ResizeClient change the
 * window's state, publish it, send WM_SIZE and repaint. Windows that are not dialogs get no
 * default processing and return 0.
 */
#include "platform/framework/DefWindowProc.h"

#include "platform/framework/DialogManager.h"

namespace {

using platform::Window;

void SystemCommand(Window& dialog, UINT command)
{
    switch (command) {
    case SC_CLOSE:
        SendMessageW(dialog.handle, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        platform::ShowMinimized(dialog, true);
        break;
    case SC_RESTORE:
        platform::ShowMinimized(dialog, false);
        break;
    default:
        break;
    }
}

LPARAM ClientSize(const Window& dialog)
{
    // A minimized dialog reports size 0. Otherwise the width goes in the low word and the height
    // in the high word, so 320 by 240 gives MAKELPARAM(320, 240).
    return dialog.iconic ? 0
                         : MAKELPARAM(static_cast<WORD>(dialog.clientWidth), static_cast<WORD>(dialog.clientHeight));
}

}  // namespace

namespace platform {

LRESULT DefaultWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM)
{
    Window* window = FindWindow(handle);
    if (window == nullptr || window->kind != WindowKind::Dialog) {
        return 0;
    }
    switch (message) {
    case WM_CLOSE:
        RaiseCommand(*window, IDCANCEL);
        break;
    case WM_SYSCOMMAND:
        // The low four bits of the system command are masked off before it is matched.
        SystemCommand(*window, static_cast<UINT>(wParam) & 0xFFF0);
        break;
    case WM_SETFOCUS:
        RestoreFocus(*window);
        break;
    default:
        break;
    }
    return 0;
}

void ShowMinimized(Window& dialog, bool iconic)
{
    // An unchanged state sends no WM_SIZE and does no repaint.
    if (dialog.iconic == iconic) {
        return;
    }
    dialog.iconic = iconic;
    Publish(dialog);
    SendMessageW(dialog.handle, WM_SIZE, iconic ? SIZE_MINIMIZED : SIZE_RESTORED, ClientSize(dialog));
    Repaint(dialog);
}

void ResizeClient(Window& dialog, int cx, int cy)
{
    dialog.clientWidth = cx;
    dialog.clientHeight = cy;
    // While the dialog is minimized the new size is only stored, and WM_SIZE reports it on
    // restore.
    if (dialog.iconic) {
        return;
    }
    SendMessageW(dialog.handle, WM_SIZE, SIZE_RESTORED, ClientSize(dialog));
    Repaint(dialog);
}

void Repaint(Window& dialog)
{
    // Clearing first makes the icons drawn by this WM_PAINT the only ones published.
    dialog.painted.clear();
    SendMessageW(dialog.handle, WM_PAINT, 0, 0);
    Publish(dialog);
}

}  // namespace platform
