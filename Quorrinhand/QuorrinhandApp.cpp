/*
 * Application object of the handheld program. At start it readies the shell's extra controls when
 * the shell library can be loaded, initializes sockets and runs the main dialog modally. Returning
 * FALSE afterwards ends the program without entering a message loop.
 */
#include "Quorrinhand/QuorrinhandApp.h"

#include "Quorrinhand/QuorrinhandDlg.h"
#include "Quorrinhand/resource.h"
#include "platform/framework/AfxSock.h"
#include "platform/modules/Modules.h"
#include "platform/shell/AygShell.h"

BEGIN_MESSAGE_MAP(CQuorrinhandApp, CWinApp)
END_MESSAGE_MAP()

CQuorrinhandApp::CQuorrinhandApp()
{
    m_bHandheld = TRUE;
}

CQuorrinhandApp theApp;

namespace {

// The library is loaded at run time and the function is looked up by ordinal, so a missing library
// or entry point just skips the step.
void InitShellExtraControls()
{
    HMODULE shell = LoadLibraryW(u"AYGSHELL.dll");
    if (shell == nullptr) {
        return;
    }
    auto start =
        reinterpret_cast<PFN_SHInitExtraControls>(GetProcAddress(shell, MAKEINTRESOURCEA(SHINITEXTRACONTROLS_ORDINAL)));
    if (start != nullptr) {
        start();
    }
    FreeLibrary(shell);
}

}  // namespace

BOOL CQuorrinhandApp::InitInstance()
{
    InitShellExtraControls();
    if (!AfxSocketInit()) {
        AfxMessageBox(IDP_SOCKETS_INIT_FAILED);
        return FALSE;
    }
    // Sends the framework's profile settings to the registry under this key name.
    SetRegistryKey(u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");
    CQuorrinhandDlg dlg;
    // The dialog lives on this stack frame, so it is the main window only while DoModal runs.
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}
