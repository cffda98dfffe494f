/*
 * Runs a dialog modally on the calling thread. RunModal builds a ModalSession whose constructor
 * adds the dialog window, pushes it on the thread's stack of running dialogs and disables an
 * enabled owner; its destructor undoes all three. Run sends WM_CREATE, makes the controls and
 * sends WM_INITDIALOG, then shows the dialog and drains the thread's queue until the window is
 * marked ended. EndModal marks that window and every dialog nested inside it, so each nested Loop
 * exits in turn as its session unwinds.
 */
#include "platform/framework/ModalDialog.h"

#include <algorithm>
#include <vector>

#include "platform/framework/DefWindowProc.h"
#include "platform/framework/DialogManager.h"
#include "platform/framework/Wnd.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/WideText.h"

namespace {

using platform::Window;
using platform::WindowKind;

// A nested RunModal pushes above the dialog it was started from and pops when it returns.
thread_local std::vector<HWND> runningDialogs;  // innermost last

// Case-insensitive match of a template class name to a window kind; for any other name it leaves
// kind untouched and returns false.
bool KindOfClass(const std::u16string& name, WindowKind& kind)
{
    const std::pair<const char16_t*, WindowKind> classes[] = {
        {u"Button", WindowKind::Button}, {u"Edit", WindowKind::Edit}, {u"Static", WindowKind::Static}};
    for (const auto& [className, classKind] : classes) {
        if (lstrcmpiW(name.c_str(), className) == 0) {
            kind = classKind;
            return true;
        }
    }
    return false;
}

// A window with the place, size and styles that its template gives it.
template <typename Item>
std::unique_ptr<Window> WindowLike(const Item& item, const std::u16string& text)
{
    auto window = std::make_unique<Window>();
    window->text = text;
    window->style = item.style;
    window->exStyle = item.exStyle;
    window->x = item.x;
    window->y = item.y;
    window->cx = item.cx;
    window->cy = item.cy;
    return window;
}

// A modal dialog from its creation to its destruction. The owner is disabled meanwhile and
// gets the focus back at the end.
class ModalSession {
public:
    ModalSession(CWnd& object, const platform::DialogTemplate& dialogTemplate, HWND owner)
        : template_(dialogTemplate), window_(MakeWindow(object, dialogTemplate, owner))
    {
        object.m_hWnd = window_.handle;
        runningDialogs.push_back(window_.handle);
        if (Window* ownerWindow = platform::FindWindow(owner);
            ownerWindow != nullptr && platform::IsEnabled(*ownerWindow)) {
            // Only an owner that was enabled is disabled, so the destructor re-enables only what
            // this session turned off.
            platform::EnableWindowOf(*ownerWindow, false);
            disabledOwner_ = true;
        }
    }

    ~ModalSession()
    {
        const HWND handle = window_.handle;
        const HWND owner = window_.owner;
        // Only a shown dialog was handed to the display, so only it is hidden.
        if (window_.shown) {
            if (auto display = platform::CurrentDialogDisplay()) {
                display->HideDialog(handle);
            }
        }
        runningDialogs.erase(std::find(runningDialogs.begin(), runningDialogs.end(), handle));
        platform::RemoveWindow(handle);
        // The owner is looked up again, as it may have been removed while the dialog ran. Focus
        // returns only to an owner that is still shown and not ended.
        Window* ownerWindow = disabledOwner_ ? platform::FindWindow(owner) : nullptr;
        if (ownerWindow != nullptr) {
            platform::EnableWindowOf(*ownerWindow, true);
            if (ownerWindow->shown && !ownerWindow->ended) {
                platform::SetFocusTo(*ownerWindow);
            }
        }
    }

    ModalSession(const ModalSession&) = delete;
    ModalSession& operator=(const ModalSession&) = delete;

    INT_PTR Run()
    {
        // Fields follow the struct's order, cy before cx and y before x, so the template's size
        // and place land in the matching members.
        CREATESTRUCTW create{nullptr,
                             template_.cy,
                             template_.cx,
                             template_.y,
                             template_.x,
                             static_cast<LONG>(template_.style),
                             template_.caption.c_str(),
                             template_.exStyle};
        // A handler answering -1 to WM_CREATE, or an unknown control class, ends the run with -1
        // before anything is shown; the destructor still removes the window.
        if (SendMessageW(window_.handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1 || !MakeControls()) {
            return -1;
        }
        if (SendMessageW(window_.handle, WM_INITDIALOG, 0, 0) != FALSE) {
            platform::FocusFirstTabStop(window_);
        }
        // A WM_INITDIALOG handler may already have called EndModal; then the dialog is never shown
        // and its result is returned at once.
        if (!window_.ended) {
            Show();
            Loop();
        }
        return window_.result;
    }

private:
    static Window& MakeWindow(CWnd& object, const platform::DialogTemplate& dialogTemplate, HWND owner)
    {
        auto window = WindowLike(dialogTemplate, dialogTemplate.caption);
        window->kind = WindowKind::Dialog;
        window->clientWidth = platform::DialogUnitsToPixelsX(dialogTemplate.cx);
        window->clientHeight = platform::DialogUnitsToPixelsY(dialogTemplate.cy);
        window->object = &object;
        window->owner = owner;
        return platform::AddWindow(std::move(window));
    }

    bool MakeControls()
    {
        for (const platform::DialogControl& control : template_.controls) {
            auto window = WindowLike(control, control.text);
            if (!KindOfClass(control.className, window->kind)) {
                SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
                return false;
            }
            window->id = control.id;
            window->caret = control.text.size();
            window->imageId = control.imageId;
            window->parentDialog = window_.handle;
            window_.controls.push_back(platform::AddWindow(std::move(window)).handle);
        }
        return true;
    }

    void Show()
    {
        window_.shown = true;
        platform::Publish(window_);
        platform::Repaint(window_);
    }

    void Loop()
    {
        // A handler called from here may start a nested RunModal, whose own Loop takes this
        // thread's items until it ends.
        while (!window_.ended) {
            platform::MessageQueue::Item item = window_.queue->Take();
            if (const MSG* message = std::get_if<MSG>(&item)) {
                // Messages for windows removed meanwhile, or owned by another thread, are dropped.
                if (platform::FindWindow(message->hwnd) != nullptr) {
                    SendMessageW(message->hwnd, message->message, message->wParam, message->lParam);
                }
            } else {
                platform::HandleInput(window_, std::get<platform::Input>(item));
            }
        }
    }

    const platform::DialogTemplate& template_;
    Window& window_;
    bool disabledOwner_ = false;
};

}  // namespace

namespace platform {

INT_PTR RunModal(CWnd& dialog, const DialogTemplate& dialogTemplate, HWND owner)
{
    ModalSession session(dialog, dialogTemplate, owner);
    return session.Run();
}

HWND ActiveModalDialog()
{
    return runningDialogs.empty() ? nullptr : runningDialogs.back();
}

void EndModal(HWND dialog, INT_PTR result)
{
    const auto at = std::find(runningDialogs.begin(), runningDialogs.end(), dialog);
    // runningDialogs is per thread, so a dialog running on another thread is ignored like an
    // unknown handle.
    if (at == runningDialogs.end()) {
        return;
    }
    // Walks from the named dialog to the innermost one. E.g. stack A, B, C and EndModal(B, IDOK):
    // B gets IDOK, C gets IDCANCEL, and A runs on.
    for (auto inner = at; inner != runningDialogs.end(); ++inner) {
        Window* window = FindWindow(*inner);
        // A nested dialog that has already ended keeps its own result; the named dialog is
        // overwritten even when it has ended.
        if (window != nullptr && (inner == at || !window->ended)) {
            window->ended = true;
            window->result = inner == at ? result : IDCANCEL;
        }
    }
}

}  // namespace platform
