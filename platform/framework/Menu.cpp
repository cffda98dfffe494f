/*
 * Holds a window's system menu items, starting with Restore, Minimize and Close, and republishes
 * the window after each item is added so the display shows the new menu.
 */
#include "platform/framework/Menu.h"

#include "platform/framework/Window.h"
#include "platform/kernel/Kernel.h"

CMenu::CMenu(HWND window) : window_(window), items_(SystemItems()) {}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCWSTR text)
{
    if (flags == MF_SEPARATOR) {
        items_.push_back({true, 0, {}});
    } else if (flags == MF_STRING && text != nullptr) {
        items_.push_back({false, id, text});
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // If the window no longer exists, the item is still kept but nothing is published.
    if (platform::Window* window = platform::FindWindow(window_)) {
        platform::Publish(*window);
    }
    return TRUE;
}

std::vector<platform::MenuItemView> CMenu::SystemItems()
{
    return {{false, SC_RESTORE, u"&Restore"}, {false, SC_MINIMIZE, u"Mi&nimize"}, {false, SC_CLOSE, u"&Close"}};
}
