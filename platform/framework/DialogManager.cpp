/*
 * Turns input into dialog behaviour and keeps the controls' state consistent. HandleInput routes
 * each Input. Keys go to HandleKey (Enter, Esc, Tab, F1, or editing keys for a focused edit).
 * Typed text is inserted at the edit's caret, and clicks become BN_CLICKED for visible, enabled
 * buttons. Focus is the dialog's focus handle. Every focus, text and caret change is published so
 * the display sees it. Edits send EN_CHANGE to their dialog only when the text actually changes.
 */
#include "platform/framework/DialogManager.h"

#include <algorithm>

#include "platform/framework/DefWindowProc.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"

namespace {

using platform::Window;
using platform::WindowKind;

bool TakesFocus(const Window& control)
{
    // A control takes the focus only if it is a visible tab stop and enabled.
    return (control.style & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && platform::IsEnabled(control);
}

// The next control that takes the focus after the given one (before it, backwards), wrapping
// round; nullptr when none does.
Window* NextTabStop(Window& dialog, HWND from, bool forward)
{
    const auto& controls = dialog.controls;
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    // When from is not a control (for example nullptr), at equals count and start sits just
    // outside the range, so the first step lands on the first control, or the last going
    // backwards.
    const auto at = std::find(controls.begin(), controls.end(), from) - controls.begin();
    const std::ptrdiff_t start = at < count ? at : (forward ? -1 : count);
    for (std::ptrdiff_t step = 1; step <= count; ++step) {
        // Adding count before the second modulo keeps the index non-negative. With 4 controls,
        // start 0, going back: (0 - 1) % 4 is -1, and (-1 + 4) % 4 is 3. An empty dialog never
        // enters the loop.
        const std::ptrdiff_t index = ((start + (forward ? step : -step)) % count + count) % count;
        Window* control = platform::FindWindow(controls[static_cast<std::size_t>(index)]);
        if (control != nullptr && TakesFocus(*control)) {
            return control;
        }
    }
    return nullptr;
}

Window* FocusedControl(Window& dialog)
{
    // The dialog itself holding the focus, or a handle from another dialog, counts as no focused
    // control.
    Window* focused = dialog.focus != dialog.handle ? platform::FindWindow(dialog.focus) : nullptr;
    return focused != nullptr && focused->parentDialog == dialog.handle ? focused : nullptr;
}

void Focus(Window& dialog, Window* control)
{
    // A null control clears the focus.
    dialog.focus = control != nullptr ? control->handle : nullptr;
    platform::Publish(dialog);
}

int DefaultButtonId(Window& dialog)
{
    for (HWND handle : dialog.controls) {
        const Window* control = platform::FindWindow(handle);
        // The first control in template order styled BS_DEFPUSHBUTTON wins; without one, Enter
        // raises IDOK.
        if (control != nullptr && control->kind == WindowKind::Button &&
            (control->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return control->id;
        }
    }
    return IDOK;
}

void ChangeEdit(Window& edit, std::u16string text, std::size_t caret)
{
    // The caret is stored and published even when the text is unchanged, so moving the caret
    // raises no EN_CHANGE.
    edit.caret = caret;
    if (text == edit.text) {
        platform::Publish(edit);
        return;
    }
    edit.text = std::move(text);
    platform::Publish(edit);
    // EN_CHANGE is sent only after the new text is published, with the id in the low word and the
    // code in the high word.
    SendMessageW(edit.parentDialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(edit.id), EN_CHANGE),
                 reinterpret_cast<LPARAM>(edit.handle));
}

void Type(Window& edit, const std::u16string& typed)
{
    std::u16string text = edit.text;
    // A caret past the end is clamped first. Typing "ab" at caret 1 of "xy" gives "xaby" with the
    // caret at 3.
    const std::size_t caret = std::min(edit.caret, text.size());
    text.insert(caret, typed);
    ChangeEdit(edit, std::move(text), caret + typed.size());
}

void EditKey(Window& edit, UINT key)
{
    std::u16string text = edit.text;
    std::size_t caret = std::min(edit.caret, text.size());
    // Keys that would move past either end, and any other key, leave text and caret unchanged, and
    // ChangeEdit only republishes.
    if (key == VK_BACK && caret > 0) {
        text.erase(--caret, 1);
    } else if (key == VK_DELETE && caret < text.size()) {
        text.erase(caret, 1);
    } else if (key == VK_LEFT && caret > 0) {
        --caret;
    } else if (key == VK_RIGHT && caret < text.size()) {
        ++caret;
    } else if (key == VK_HOME) {
        caret = 0;
    } else if (key == VK_END) {
        caret = text.size();
    }
    ChangeEdit(edit, std::move(text), caret);
}

void HandleKey(Window& dialog, UINT key, bool shift)
{
    Window* focused = FocusedControl(dialog);
    switch (key) {
    case VK_RETURN:
        // Enter presses the focused button if a button has the focus, otherwise the default
        // button.
        platform::RaiseCommand(
            dialog, focused != nullptr && focused->kind == WindowKind::Button ? focused->id : DefaultButtonId(dialog));
        break;
    case VK_ESCAPE:
        platform::RaiseCommand(dialog, IDCANCEL);
        break;
    case VK_TAB:
        // Shift+Tab walks backwards; when no control takes the focus, it stays where it was.
        if (Window* next = NextTabStop(dialog, dialog.focus, !shift)) {
            Focus(dialog, next);
        }
        break;
    case VK_F1:
        // F1 sends ID_HELP with code 0 and no control handle, so an ON_COMMAND(ID_HELP, ...) entry
        // matches it.
        SendMessageW(dialog.handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(ID_HELP), 0), 0);
        break;
    default:
        if (focused != nullptr && focused->kind == WindowKind::Edit) {
            EditKey(*focused, key);
        }
        break;
    }
}

void Click(Window& dialog, int id)
{
    Window* control = platform::ControlOf(dialog, id);
    // Unknown ids and hidden, disabled or non-button controls are ignored.
    if (control != nullptr && control->kind == WindowKind::Button && (control->style & WS_VISIBLE) != 0 &&
        platform::IsEnabled(*control)) {
        SendMessageW(dialog.handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(control->handle));
    }
}

void CloseMainWindow()
{
    CWinApp* app = AfxGetApp();
    // WM_CLOSE is sent only while the main window object still has a live window.
    if (app != nullptr && app->m_pMainWnd != nullptr && platform::FindWindow(app->m_pMainWnd->m_hWnd) != nullptr) {
        SendMessageW(app->m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    }
}

}  // namespace

namespace platform {

void SetText(Window& window, std::u16string text)
{
    if (window.kind == WindowKind::Edit) {
        // Setting an edit's text puts the caret at the end.
        const std::size_t caret = text.size();
        ChangeEdit(window, std::move(text), caret);
        return;
    }
    window.text = std::move(text);
    Publish(window);
}

void SetFocusTo(Window& window)
{
    // A control's focus is set on its dialog directly, with no WM_SETFOCUS; if DialogOf finds no
    // dialog, nothing changes.
    if (window.kind != WindowKind::Dialog) {
        if (Window* dialog = DialogOf(window)) {
            Focus(*dialog, &window);
        }
        return;
    }
    const HWND lost = window.focus;
    if (lost == window.handle) {
        return;
    }
    // The control that had the focus is saved for RestoreFocus; a null focus keeps the earlier
    // saved handle.
    if (lost != nullptr) {
        window.savedFocus = lost;
    }
    window.focus = window.handle;
    Publish(window);
    // wParam carries the handle that lost the focus, which ON_WM_SETFOCUS turns into a CWnd.
    SendMessageW(window.handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(lost), 0);
}

void RestoreFocus(Window& dialog)
{
    Window* saved = FindWindow(dialog.savedFocus);
    // The saved control must still belong to this dialog and still take the focus; otherwise the
    // first tab stop gets it, and with none the focus is left unchanged.
    if (saved != nullptr && saved->parentDialog == dialog.handle && TakesFocus(*saved)) {
        Focus(dialog, saved);
    } else if (Window* first = NextTabStop(dialog, nullptr, true)) {
        Focus(dialog, first);
    }
}

void FocusFirstTabStop(Window& dialog)
{
    // The focus is cleared when no control takes it.
    Focus(dialog, NextTabStop(dialog, nullptr, true));
}

bool EnableWindowOf(Window& window, bool enable)
{
    const bool wasDisabled = (window.style & WS_DISABLED) != 0;
    window.style = enable ? window.style & ~WS_DISABLED : window.style | WS_DISABLED;
    Window* dialog = DialogOf(window);
    // A control that held the focus and is now disabled hands it to the next tab stop, or the
    // focus is cleared when there is none.
    if (!enable && dialog != nullptr && dialog != &window && dialog->focus == window.handle) {
        Focus(*dialog, NextTabStop(*dialog, window.handle, true));
    }
    Publish(window);
    // The state before the change is returned.
    return wasDisabled;
}

void RaiseCommand(Window& dialog, int id)
{
    Window* control = ControlOf(dialog, id);
    // Ids with no control, such as IDCANCEL in a dialog without a Cancel button, are still sent,
    // with a null handle.
    if (control != nullptr && !IsEnabled(*control)) {
        return;
    }
    SendMessageW(dialog.handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control != nullptr ? control->handle : nullptr));
}

void HandleInput(Window& dialog, const Input& input)
{
    if (input.kind == Input::Kind::CloseMainWindow) {
        CloseMainWindow();
        return;
    }
    if (input.kind == Input::Kind::EndOfInput) {
        const CWinApp* app = AfxGetApp();
        // Unless the application's m_bHandheld is set, end of input closes the main window; with
        // no application it closes it too.
        if (app == nullptr || !app->m_bHandheld) {
            CloseMainWindow();
        }
        return;
    }
    // A disabled dialog ignores every other kind of input; the two main-window kinds above are
    // handled anyway.
    if (!IsEnabled(dialog)) {
        return;
    }
    Window* focused = FocusedControl(dialog);
    switch (input.kind) {
    case Input::Kind::Key:
        HandleKey(dialog, input.code, input.shift);
        break;
    case Input::Kind::Text:
        if (focused != nullptr && focused->kind == WindowKind::Edit) {
            Type(*focused, input.text);
        }
        break;
    case Input::Kind::Click:
        Click(dialog, static_cast<int>(input.code));
        break;
    case Input::Kind::CaptionOk:
        // The caption OK counts only on dialogs with WS_EX_CAPTIONOKBTN, and it is sent without
        // checking for an enabled IDOK control.
        if ((dialog.exStyle & WS_EX_CAPTIONOKBTN) != 0) {
            SendMessageW(dialog.handle, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        break;
    case Input::Kind::SysCommand:
        // System commands go out as WM_SYSCOMMAND, so a map entry can take them before
        // DefaultWindowProc does.
        SendMessageW(dialog.handle, WM_SYSCOMMAND, input.code, 0);
        break;
    case Input::Kind::Close:
        SendMessageW(dialog.handle, WM_CLOSE, 0, 0);
        break;
    case Input::Kind::Resize:
        ResizeClient(dialog, input.cx, input.cy);
        break;
    default:
        break;
    }
}

}  // namespace platform
