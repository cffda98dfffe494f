// The windows behind window handles: a dialog and its controls, as made from a template.
// A window lives on the thread that made it; only that thread finds it.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/framework/DialogDisplay.h"
#include "platform/framework/MessageQueue.h"

class CWnd;
class CMenu;

namespace platform {

enum class WindowKind { Dialog, Button, Edit, Static };

struct Window {
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle = nullptr;
    WindowKind kind = WindowKind::Dialog;
    int id = 0;
    std::u16string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0;  // dialog units
    short y = 0;
    short cx = 0;
    short cy = 0;
    WORD imageId = 0;
    std::thread::id thread;
    std::shared_ptr<MessageQueue> queue;
    CWnd* object = nullptr;         // where its messages go
    std::unique_ptr<CWnd> wrapper;  // a control's object while no program object is attached
    std::size_t caret = 0;

    // Dialogs only.
    HWND parentDialog = nullptr;  // a control's dialog
    std::vector<HWND> controls;
    HWND focus = nullptr;       // a control, or the dialog itself
    HWND savedFocus = nullptr;  // the control that had the focus before the dialog took it
    HWND owner = nullptr;
    bool shown = false;
    bool iconic = false;
    bool ended = false;
    INT_PTR result = 0;
    int clientWidth = 0;  // pixels, while restored
    int clientHeight = 0;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::unique_ptr<CMenu> systemMenu;
    std::vector<PaintedIcon> painted;
};

// Takes the window into the handle table and gives it its handle.
Window& AddWindow(std::unique_ptr<Window> window);
// Removes a dialog with its controls; their program objects let go of the handles.
void RemoveWindow(HWND dialog);
// nullptr for an unknown handle or a window of another thread.
Window* FindWindow(HWND handle);
// Any thread; nullptr for an unknown handle.
std::shared_ptr<MessageQueue> QueueOfWindow(HWND handle);

Window* DialogOf(Window& window);
Window* ControlOf(Window& dialog, int id);
bool IsEnabled(const Window& window);  // a control of a disabled dialog is not
// Tells the display of a change to a shown dialog, or to one of its controls.
void Publish(Window& window);
DialogView ViewOf(const Window& dialog);
// Whether the window's maps or the application's take the command (see CWnd::WindowProc).
bool TakesCommand(const CWnd& window, UINT id);

// Dialog units to pixels, by the dialog font's base units.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

}  // namespace platform
