/*
 * Holds every window of the process in one table keyed by handle, under a mutex. Handles count up
 * from a fixed start, and each window records the thread and queue of the thread that added it.
 * FindWindow hands a window only to that thread, while QueueOfWindow answers any thread. Publish
 * turns a shown dialog and its controls into a DialogView for the process-wide display slot, and
 * dialog units become pixels through fixed base units.
 */
#include "platform/framework/Window.h"

#include <mutex>
#include <unordered_map>

#include "platform/framework/Menu.h"
#include "platform/framework/Resources.h"
#include "platform/framework/Wnd.h"

namespace {

// The dialog font's base units: a character cell is 6 x 13 pixels, 4 x 8 dialog units.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

struct WindowTable {
    std::mutex mutex;
    std::unordered_map<HWND, std::unique_ptr<platform::Window>> windows;
    // Each AddWindow pre-increments this, so the first handle is 0x10001 and a removed window's
    // handle is not handed out again.
    ULONG_PTR lastHandle = 0x10000;
};

WindowTable& TheTable()
{
    static auto* table = new WindowTable;  // never destroyed: other threads may post during exit
    return *table;
}

struct DisplaySlot {
    std::mutex mutex;
    std::shared_ptr<platform::DialogDisplay> display;
};

DisplaySlot& TheDisplaySlot()
{
    static auto* slot = new DisplaySlot;
    return *slot;
}

int Scale(int units, int base, int perBase)
{
    // Rounds to nearest by adding half the divisor first. E.g. 10 units in X: (10*6+2)/4 = 15
    // pixels; 10 units in Y: (10*13+4)/8 = 134/8 = 16 pixels.
    return (units * base + perBase / 2) / perBase;
}

void LetGo(platform::Window& window)
{
    // Clears the owning object's handle so it no longer names a window that is gone.
    if (window.object != nullptr) {
        window.object->m_hWnd = nullptr;
    }
}

platform::ControlView ControlViewOf(const platform::Window& control, const platform::Window& dialog)
{
    const platform::IconGroup* image = control.imageId != 0 ? platform::FindIconGroup(control.imageId) : nullptr;
    const auto kind = control.kind == platform::WindowKind::Button ? platform::ControlKind::Button
                      : control.kind == platform::WindowKind::Edit ? platform::ControlKind::Edit
                                                                   : platform::ControlKind::Static;
    return {kind,
            control.id,
            control.text,
            control.x,
            control.y,
            control.cx,
            control.cy,
            control.style,
            (control.style & WS_DISABLED) == 0,
            dialog.focus == control.handle,
            control.caret,
            image != nullptr ? platform::IconHandleOf(*image) : nullptr};
}

}  // namespace

namespace platform {

Window::Window() = default;
Window::~Window() = default;

Window& AddWindow(std::unique_ptr<Window> window)
{
    WindowTable& table = TheTable();
    std::lock_guard lock(table.mutex);
    window->handle = reinterpret_cast<HWND>(++table.lastHandle);
    window->thread = std::this_thread::get_id();
    window->queue = CurrentThreadQueue();
    Window& added = *window;
    table.windows.emplace(added.handle, std::move(window));
    return added;
}

void RemoveWindow(HWND dialog)
{
    // Windows are moved out under the lock and destroyed only when removed goes out of scope,
    // after the lock is released; their objects' handles are cleared without the table lock held.
    std::vector<std::unique_ptr<Window>> removed;
    {
        WindowTable& table = TheTable();
        std::lock_guard lock(table.mutex);
        const auto found = table.windows.find(dialog);
        if (found == table.windows.end()) {
            return;
        }
        for (HWND control : found->second->controls) {
            const auto entry = table.windows.find(control);
            removed.push_back(std::move(entry->second));
            table.windows.erase(entry);
        }
        removed.push_back(std::move(found->second));
        table.windows.erase(found);
    }
    for (auto& window : removed) {
        LetGo(*window);
    }
}

Window* FindWindow(HWND handle)
{
    WindowTable& table = TheTable();
    std::lock_guard lock(table.mutex);
    const auto found = table.windows.find(handle);
    // A window of another thread counts as missing here, so callers never touch it across threads.
    if (found == table.windows.end() || found->second->thread != std::this_thread::get_id()) {
        return nullptr;
    }
    return found->second.get();
}

std::shared_ptr<MessageQueue> QueueOfWindow(HWND handle)
{
    WindowTable& table = TheTable();
    std::lock_guard lock(table.mutex);
    const auto found = table.windows.find(handle);
    // Unlike FindWindow, this answers any thread.
    return found != table.windows.end() ? found->second->queue : nullptr;
}

Window* DialogOf(Window& window)
{
    // A control reaches its dialog through parentDialog; the result is nullptr when that dialog is
    // gone or belongs to another thread.
    return window.kind == WindowKind::Dialog ? &window : FindWindow(window.parentDialog);
}

Window* ControlOf(Window& dialog, int id)
{
    for (HWND handle : dialog.controls) {
        Window* control = FindWindow(handle);
        if (control != nullptr && control->id == id) {
            return control;
        }
    }
    return nullptr;
}

bool IsEnabled(const Window& window)
{
    if ((window.style & WS_DISABLED) != 0) {
        return false;
    }
    // A control also counts as disabled when its dialog has WS_DISABLED.
    const Window* dialog = window.kind == WindowKind::Dialog ? nullptr : FindWindow(window.parentDialog);
    return dialog == nullptr || (dialog->style & WS_DISABLED) == 0;
}

void Publish(Window& window)
{
    Window* dialog = DialogOf(window);
    // Nothing is sent before the dialog is shown, or for a control whose dialog is missing.
    if (dialog == nullptr || !dialog->shown) {
        return;
    }
    if (auto display = CurrentDialogDisplay()) {
        display->ShowDialog(ViewOf(*dialog));
    }
}

DialogView ViewOf(const Window& dialog)
{
    // The client size is reported as zero while the dialog is iconic. The help flag is set when
    // the dialog's object takes ID_HELP.
    DialogView view{dialog.handle,
                    dialog.text,
                    dialog.style,
                    dialog.exStyle,
                    dialog.cx,
                    dialog.cy,
                    (dialog.style & WS_DISABLED) == 0,
                    dialog.iconic,
                    dialog.iconic ? 0 : dialog.clientWidth,
                    dialog.iconic ? 0 : dialog.clientHeight,
                    dialog.bigIcon,
                    dialog.smallIcon,
                    {},
                    {},
                    dialog.painted,
                    dialog.object != nullptr && TakesCommand(*dialog.object, ID_HELP)};
    // Controls missing for this thread are skipped.
    for (HWND handle : dialog.controls) {
        if (const Window* control = FindWindow(handle)) {
            view.controls.push_back(ControlViewOf(*control, dialog));
        }
    }
    if ((dialog.style & WS_SYSMENU) != 0) {
        // A dialog with WS_SYSMENU shows its own system menu if it has one, otherwise the default
        // items.
        view.systemMenu = dialog.systemMenu ? dialog.systemMenu->Items() : CMenu::SystemItems();
    }
    return view;
}

int DialogUnitsToPixelsX(int units)
{
    return Scale(units, kBaseUnitX, 4);
}

int DialogUnitsToPixelsY(int units)
{
    return Scale(units, kBaseUnitY, 8);
}

void SetDialogDisplay(std::shared_ptr<DialogDisplay> display)
{
    std::lock_guard lock(TheDisplaySlot().mutex);
    TheDisplaySlot().display = std::move(display);
}

std::shared_ptr<DialogDisplay> CurrentDialogDisplay()
{
    std::lock_guard lock(TheDisplaySlot().mutex);
    return TheDisplaySlot().display;
}

}  // namespace platform
