// The common-controls library: its start-up.
#pragma once

#include "platform/kernel/WinDef.h"

inline constexpr DWORD ICC_WIN95_CLASSES = 0x000000FF;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// FALSE for a structure whose size field is wrong.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
