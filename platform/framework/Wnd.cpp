/*
 * Implements the window calls and CWnd's methods over the platform's window table. Each call looks
 * its handle up with FindWindow, which finds only windows of the calling thread, then acts on the
 * Window record, or does nothing when no record is found. SendMessageW runs a message at once on
 * the window's object, or on DefaultWindowProc when no object is attached. While it runs, the
 * message is kept in a thread-local slot, so Default() inside a handler can pass that same message
 * on. PostMessageW only queues the message for the window's thread. CWnd::WindowProc tries the
 * object's maps, then the application's map for WM_COMMAND, then the default processing.
 */
#include "platform/framework/Wnd.h"

#include "platform/framework/DefWindowProc.h"
#include "platform/framework/DialogManager.h"
#include "platform/framework/Menu.h"
#include "platform/framework/WinApp.h"
#include "platform/kernel/Kernel.h"
#include "platform/text/WideText.h"

namespace {

// The message that the thread is handling, for Default().
struct CurrentMessage {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Empty until a SendMessageW on this thread fills it, so Default() called outside any send finds
// nullptr and returns 0.
thread_local CurrentMessage current;

class CurrentMessageScope {
public:
    // Saves the outer message and puts it back on destruction. After a nested SendMessageW
    // returns, Default() in the outer handler still passes on the outer message.
    explicit CurrentMessageScope(const CurrentMessage& message) : saved_(current) { current = message; }
    ~CurrentMessageScope() { current = saved_; }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    CurrentMessage saved_;
};

platform::Window* Found(HWND handle)
{
    // FindWindow is not asked about a null handle; nullptr comes back at once.
    return handle != nullptr ? platform::FindWindow(handle) : nullptr;
}

}  // namespace

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    platform::Window* window = Found(handle);
    if (window == nullptr) {
        // A handle that has a queue but no window on this thread belongs to another thread. It
        // gets ERROR_NOT_SUPPORTED rather than ERROR_INVALID_WINDOW_HANDLE, and nothing is sent.
        SetLastError(platform::QueueOfWindow(handle) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    CurrentMessageScope scope({handle, message, wParam, lParam});
    CWnd* object = window->object;
    return object != nullptr ? object->WindowProc(message, wParam, lParam)
                             : platform::DefaultWindowProc(handle, message, wParam, lParam);
}

BOOL PostMessageW(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // QueueOfWindow works from any thread. The message is only queued, so TRUE comes back before
    // the window's thread handles it.
    const auto queue = platform::QueueOfWindow(handle);
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    queue->Post(MSG{handle, message, wParam, lParam});
    return TRUE;
}

CWnd::~CWnd()
{
    platform::Window* window = Found(m_hWnd);
    // Messages then go to the platform's wrapper, or to nullptr if none was made, so none reaches
    // the destroyed object. Checking this leaves another object's attachment untouched.
    if (window != nullptr && window->object == this) {
        window->object = window->wrapper.get();
    }
}

CWnd* CWnd::FromHandle(HWND handle)
{
    platform::Window* window = Found(handle);
    if (window == nullptr) {
        return nullptr;
    }
    // Made on the first request and owned by the window, so later calls return the same object
    // until a program object is attached.
    if (window->object == nullptr) {
        window->wrapper = std::make_unique<CWnd>();
        window->wrapper->m_hWnd = handle;
        window->object = window->wrapper.get();
    }
    return window->object;
}

CWnd* CWnd::GetDlgItem(int id) const
{
    platform::Window* window = Found(m_hWnd);
    platform::Window* control = window != nullptr ? platform::ControlOf(*window, id) : nullptr;
    return control != nullptr ? FromHandle(control->handle) : nullptr;
}

int CWnd::GetDlgItemTextW(int id, LPWSTR text, int maxCount) const
{
    // A null buffer or a non-positive size copies nothing and returns 0. With maxCount 4 and a
    // control text of "Hello", the buffer gets "Hel" and 3 comes back; an unknown control gives an
    // empty string.
    if (text == nullptr || maxCount <= 0) {
        return 0;
    }
    platform::Window* window = Found(m_hWnd);
    const platform::Window* control = window != nullptr ? platform::ControlOf(*window, id) : nullptr;
    lstrcpynW(text, control != nullptr ? control->text.c_str() : u"", maxCount);
    return lstrlenW(text);
}

void CWnd::SetDlgItemTextW(int id, LPCWSTR text)
{
    platform::Window* window = Found(m_hWnd);
    if (platform::Window* control = window != nullptr ? platform::ControlOf(*window, id) : nullptr) {
        platform::SetText(*control, text != nullptr ? text : u"");
    }
}

void CWnd::SetWindowText(LPCWSTR text)
{
    if (platform::Window* window = Found(m_hWnd)) {
        platform::SetText(*window, text != nullptr ? text : u"");
    }
}

void CWnd::SetFocus()
{
    if (platform::Window* window = Found(m_hWnd)) {
        platform::SetFocusTo(*window);
    }
}

// The active window is always the innermost modal dialog, so there is nothing to change.
void CWnd::SetActiveWindow() {}

BOOL CWnd::EnableWindow(BOOL enable)
{
    platform::Window* window = Found(m_hWnd);
    // An unknown handle gives FALSE, the same as a window that was enabled before.
    return window != nullptr && platform::EnableWindowOf(*window, enable != FALSE) ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const
{
    const platform::Window* window = Found(m_hWnd);
    // Reads only this window's own WS_DISABLED bit; IsEnabled also counts a disabled dialog.
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    platform::Window* window = Found(m_hWnd);
    if (window == nullptr) {
        return nullptr;
    }
    // The reference picks the field for the chosen size, so one path saves and replaces it. The
    // previous icon comes back, which is nullptr the first time.
    HICON& slot = bigIcon ? window->bigIcon : window->smallIcon;
    const HICON previous = slot;
    slot = icon;
    platform::Publish(*window);
    return previous;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const
{
    platform::Window* window = Found(m_hWnd);
    if (window == nullptr || (window->style & WS_SYSMENU) == 0) {
        return nullptr;
    }
    // Reverting drops the menu object and publishes the change. Otherwise one menu is made and the
    // same object comes back on later calls.
    if (revert) {
        window->systemMenu.reset();
        platform::Publish(*window);
        return nullptr;
    }
    if (!window->systemMenu) {
        window->systemMenu = std::make_unique<CMenu>(m_hWnd);
    }
    return window->systemMenu.get();
}

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type)
{
    // The name is held in a local so the caption pointer stays valid for the whole call.
    const std::u16string name = platform::ProgramName();
    return MessageBoxW(m_hWnd, text, caption != nullptr ? caption : name.c_str(), type);
}

BOOL CWnd::IsIconic() const
{
    const platform::Window* window = Found(m_hWnd);
    return window != nullptr && window->iconic ? TRUE : FALSE;
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (rect == nullptr) {
        return;
    }
    *rect = {0, 0, 0, 0};
    const platform::Window* window = Found(m_hWnd);
    // An unknown or minimized window reports an empty rectangle, since clientWidth and
    // clientHeight hold the size only while restored.
    if (window == nullptr || window->iconic) {
        return;
    }
    // Dialogs keep their client size in pixels. Controls keep their template size in dialog units,
    // which are converted here.
    if (window->kind == platform::WindowKind::Dialog) {
        rect->right = window->clientWidth;
        rect->bottom = window->clientHeight;
    } else {
        rect->right = platform::DialogUnitsToPixelsX(window->cx);
        rect->bottom = platform::DialogUnitsToPixelsY(window->cy);
    }
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(m_hWnd, message, wParam, lParam);
}

// Commands that no entry of the window's maps handles go on to the application's map.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The window's own maps come first. Only WM_COMMAND falls through to the application's map, so
    // a command with no handler on the window can still reach the application.
    if (DispatchToMap(message, wParam, lParam, result)) {
        return result;
    }
    CWinApp* app = AfxGetApp();
    if (message == WM_COMMAND && app != nullptr && app->DispatchToMap(message, wParam, lParam, result)) {
        return result;
    }
    return platform::DefaultWindowProc(m_hWnd, message, wParam, lParam);
}

namespace platform {

bool TakesCommand(const CWnd& window, UINT id)
{
    // Matched as a WM_COMMAND with the id in the low word and notification 0 in the high word; for
    // id 7, wParam is 7.
    const WPARAM command = MAKEWPARAM(static_cast<WORD>(id), 0);
    const CWinApp* app = AfxGetApp();
    return window.HasMapEntry(WM_COMMAND, command) || (app != nullptr && app->HasMapEntry(WM_COMMAND, command));
}

}  // namespace platform

LRESULT CWnd::Default()
{
    // Only the message being handled for this same window is passed on. On another window's
    // object, or outside a send, it does nothing and returns 0.
    if (current.window == nullptr || current.window != m_hWnd) {
        return 0;
    }
    return platform::DefaultWindowProc(m_hWnd, current.message, current.wParam, current.lParam);
}

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // Each base handler passes the current message to the default processing, so a derived handler
    // that calls its base gets the platform's behaviour.
    return static_cast<int>(Default());
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

void CWnd::OnClose()
{
    Default();
}

HCURSOR CWnd::OnQueryDragIcon()
{
    return reinterpret_cast<HCURSOR>(Default());
}

void CWnd::OnSysCommand(UINT, LPARAM)
{
    Default();
}

// CWnd adds no entries of its own.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()
