// Painting: a device context on a window, and the icons drawn with it.
#pragma once

#include "platform/framework/WinUser.h"

class CWnd;

class CDC {
public:
    HDC GetSafeHdc() const { return m_hDC; }
    // FALSE for a handle that is no icon of the program's.
    BOOL DrawIcon(int x, int y, HICON icon);

    HDC m_hDC = nullptr;
};

// Paints the window it is made for, inside its WM_PAINT handler.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
};
