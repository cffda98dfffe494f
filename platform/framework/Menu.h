// A window's system menu.
#pragma once

#include <vector>

#include "platform/framework/DialogDisplay.h"

class CMenu {
public:
    // The system menu of a window, with the platform's own items.
    explicit CMenu(HWND window);
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // MF_SEPARATOR, or MF_STRING with a text; other kinds of item are refused.
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);

    const std::vector<platform::MenuItemView>& Items() const { return items_; }
    static std::vector<platform::MenuItemView> SystemItems();

private:
    HWND window_;
    std::vector<platform::MenuItemView> items_;
};
