/*
 * Binds a dialog's control to a CWnd object by copying the control's handle into it and making the
 * object the window's target.
 */
#include "platform/framework/DataExchange.h"

#include <cstdio>

#include "platform/framework/Window.h"
#include "platform/framework/Wnd.h"

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    // A control object that already holds a handle is left alone, so running the exchange again
    // binds nothing new.
    if (pDX == nullptr || pDX->m_pDlgWnd == nullptr || control.m_hWnd != nullptr) {
        return;
    }
    platform::Window* dialog = platform::FindWindow(pDX->m_pDlgWnd->m_hWnd);
    platform::Window* window = dialog != nullptr ? platform::ControlOf(*dialog, id) : nullptr;
    if (window == nullptr) {
        std::fprintf(stderr, "DDX_Control: the dialog has no control %d\n", id);
        return;
    }
    control.m_hWnd = window->handle;
    window->object = &control;
}
