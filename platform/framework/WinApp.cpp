/*
 * Keeps the current CWinApp in an atomic pointer. The constructor stores itself there, and the
 * destructor clears the pointer only if it still holds this object, so destroying an older object
 * cannot erase a newer one. The name comes from the constructor argument or, failing that, from
 * the executable's file name; the public LPCWSTR members point into strings the object owns.
 * ProgramName falls back to the executable name when no application object exists.
 */
#include "platform/framework/WinApp.h"

#include <atomic>

#include "platform/framework/CString.h"
#include "platform/framework/Resources.h"
#include "platform/framework/Wnd.h"
#include "platform/shell/CommandLine.h"

namespace {

std::atomic<CWinApp*> theApplication{nullptr};

std::u16string ExecutableName()
{
    // Keeps the text after the last slash and cuts the last extension. A leading dot is kept
    // because dot must be past 0. E.g. "/usr/bin/demo.exe" gives "demo".
    std::u16string name = platform::ExecutablePath();
    const auto slash = name.find_last_of(u'/');
    if (slash != std::u16string::npos) {
        name.erase(0, slash + 1);
    }
    const auto dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

}  // namespace

CWinApp::CWinApp(LPCWSTR appName) : appName_(appName != nullptr ? appName : ExecutableName())
{
    m_pszAppName = appName_.c_str();
    theApplication = this;
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    theApplication.compare_exchange_strong(self, nullptr);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

void CWinApp::SetRegistryKey(LPCWSTR key)
{
    registryKey_ = key != nullptr ? key : u"";
    m_pszRegistryKey = registryKey_.c_str();
}

HICON CWinApp::LoadIcon(UINT id) const
{
    const platform::IconGroup* group = platform::FindIconGroup(id);
    return group != nullptr ? platform::IconHandleOf(*group) : nullptr;
}

void CWinApp::OnHelp()
{
    const std::u16string text = std::u16string(m_pszAppName) + u" has no help file.";
    HWND owner = m_pMainWnd != nullptr ? m_pMainWnd->m_hWnd : nullptr;
    MessageBoxW(owner, text.c_str(), m_pszAppName, MB_OK | MB_ICONASTERISK);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp* AfxGetApp()
{
    return theApplication;
}

int AfxMessageBox(UINT idPrompt, UINT type, UINT)
{
    CString text;
    text.LoadString(idPrompt);
    if ((type & MB_ICONMASK) == 0 && (type & MB_TYPEMASK) == MB_OK) {
        type |= MB_ICONEXCLAMATION;
    }
    const std::u16string caption = platform::ProgramName();
    return MessageBoxW(nullptr, text, caption.c_str(), type);
}

void AfxEnableControlContainer() {}

namespace platform {

std::u16string ProgramName()
{
    const CWinApp* app = AfxGetApp();
    return app != nullptr ? std::u16string(app->m_pszAppName) : ExecutableName();
}

}  // namespace platform
