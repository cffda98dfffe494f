// The application object. A program defines one global object of a class derived from
// CWinApp, named theApp; the framework's entry (platform_framework_main) sets up the front
// end, calls its InitInstance and ends the program when InitInstance returns.
#pragma once

#include <string>

#include "platform/framework/MessageBox.h"
#include "platform/framework/MessageMap.h"

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // Without a name the program is named after its executable, without the extension.
    explicit CWinApp(LPCWSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // Remembered as m_pszRegistryKey; no setting is kept under it.
    void SetRegistryKey(LPCWSTR key);
    // nullptr when the program has no such icon.
    HICON LoadIcon(UINT id) const;
    // Tells the user that the program has no help file.
    afx_msg void OnHelp();

    LPCWSTR m_pszAppName;
    LPCWSTR m_pszRegistryKey = nullptr;
    CWnd* m_pMainWnd = nullptr;
    // Set by the handheld's program in its constructor: its dialog runs on when the script
    // input ends, and the terminal shows the vibrator.
    BOOL m_bHandheld = FALSE;

private:
    std::u16string appName_;
    std::u16string registryKey_;

    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
// The string's text in an owner-less box captioned with the program's name; an OK box
// without an icon gets the exclamation icon. A missing string shows an empty text.
int AfxMessageBox(UINT idPrompt, UINT type = MB_OK, UINT idHelp = static_cast<UINT>(-1));
// The dialogs hold no ActiveX controls; nothing to set up.
void AfxEnableControlContainer();

namespace platform {

// The caption of every box that has none of its own.
std::u16string ProgramName();

}  // namespace platform
