// What the terminal shows: the open dialogs drawn from their views, one character cell for
// 4 x 8 dialog units, the system menu when it is open, the message boxes over everything,
// and a line of keys (and, on the handheld, the vibrator) at the bottom.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/framework/DialogDisplay.h"
#include "platform/framework/MessageBox.h"
#include "platform/ui/Screen.h"

namespace platform {

struct OpenSystemMenu {
    HWND dialog;
    std::size_t selected;  // an item that is no separator
};

struct Scene {
    std::vector<DialogView> dialogs;       // bottom to top; the top one is active
    std::vector<MessageBoxRequest> boxes;  // bottom to top
    std::optional<OpenSystemMenu> menu;
    bool handheld = false;
    bool vibratorOn = false;
};

void PaintScene(Screen& screen, const Scene& scene);

// A text as a control shows it: "&" marks the next letter and "&&" is an "&".
std::u16string WithoutMnemonics(std::u16string_view text);

}  // namespace platform
