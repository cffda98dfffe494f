// CWnd: a program's object for a window. Messages to the window go through the object's
// message map; what no entry handles gets the platform's default processing.
#pragma once

#include "platform/framework/MessageBox.h"
#include "platform/framework/MessageMap.h"
#include "platform/framework/WinUser.h"

class CMenu;

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class CWnd : public CCmdTarget {
public:
    CWnd() = default;
    ~CWnd() override;

    // The object of a window: the program's attached object, or the platform's own.
    static CWnd* FromHandle(HWND window);

    CWnd* GetDlgItem(int id) const;
    // At most maxCount - 1 characters and a zero; returns the number copied.
    int GetDlgItemTextW(int id, LPWSTR text, int maxCount) const;
    void SetDlgItemTextW(int id, LPCWSTR text);
    void SetWindowText(LPCWSTR text);
    void SetFocus();
    void SetActiveWindow();
    // Returns TRUE when the window was disabled before.
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsWindowEnabled() const;
    HICON SetIcon(HICON icon, BOOL bigIcon);
    // nullptr for a window without WS_SYSMENU; revert brings the platform's items back.
    CMenu* GetSystemMenu(BOOL revert) const;
    // A null caption shows the program's name.
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
    BOOL IsIconic() const;
    void GetClientRect(LPRECT rect) const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;

protected:
    // The default processing of the message being handled.
    LRESULT Default();

    afx_msg int OnCreate(LPCREATESTRUCT createStruct);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* oldWnd);
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};
