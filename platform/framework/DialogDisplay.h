// The seam between the dialogs and a front end that shows them: each shown dialog is handed
// over as a view, a copy of what there is to draw, whenever it changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/framework/WinUser.h"

namespace platform {

enum class ControlKind { Button, Edit, Static };

struct ControlView {
    ControlKind kind;
    int id;
    std::u16string text;
    short x;
    short y;
    short cx;
    short cy;
    DWORD style;
    bool enabled;
    bool focused;
    std::size_t caret;  // edits: where typing goes
    HICON image;        // icon statics
};

struct MenuItemView {
    bool separator;
    UINT_PTR id;
    std::u16string text;
};

struct PaintedIcon {
    int x;
    int y;
    HICON icon;
};

struct DialogView {
    HWND handle;
    std::u16string caption;
    DWORD style;
    DWORD exStyle;
    short cx;  // dialog units
    short cy;
    bool enabled;
    bool iconic;
    int clientWidth;  // pixels
    int clientHeight;
    HICON bigIcon;
    HICON smallIcon;
    std::vector<ControlView> controls;     // template order
    std::vector<MenuItemView> systemMenu;  // empty without WS_SYSMENU
    std::vector<PaintedIcon> painted;      // what the last WM_PAINT drew
    bool help;                             // F1's command (ID_HELP) is taken by a map
};

class DialogDisplay {
public:
    virtual ~DialogDisplay() = default;
    // A dialog was shown, or a shown one changed; called on the dialog's thread.
    virtual void ShowDialog(const DialogView& view) = 0;
    virtual void HideDialog(HWND dialog) = 0;
};

// nullptr: dialogs are shown nowhere.
void SetDialogDisplay(std::shared_ptr<DialogDisplay> display);
std::shared_ptr<DialogDisplay> CurrentDialogDisplay();

}  // namespace platform
