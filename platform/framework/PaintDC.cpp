/*
 * A device context here is the window's handle reinterpreted, so DrawIcon looks the window up
 * again, records the icon in its painted list and republishes the dialog. The paint DC keeps a
 * null handle for a window missing from this thread's table.
 */
#include "platform/framework/PaintDC.h"

#include "platform/framework/Resources.h"
#include "platform/framework/Window.h"
#include "platform/framework/Wnd.h"

namespace {

constexpr int kIconSize = 32;

// A device context draws on the window whose handle it carries.
HWND WindowOf(HDC dc)
{
    return reinterpret_cast<HWND>(dc);
}

}  // namespace

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    platform::Window* window = platform::FindWindow(WindowOf(m_hDC));
    if (window == nullptr || platform::IconGroupOf(icon) == nullptr) {
        return FALSE;
    }
    window->painted.push_back({x, y, icon});
    platform::Publish(*window);
    return TRUE;
}

CPaintDC::CPaintDC(CWnd* window)
{
    if (window != nullptr && platform::FindWindow(window->m_hWnd) != nullptr) {
        m_hDC = reinterpret_cast<HDC>(window->m_hWnd);
    }
}

int GetSystemMetrics(int index)
{
    return index == SM_CXICON || index == SM_CYICON ? kIconSize : 0;
}
