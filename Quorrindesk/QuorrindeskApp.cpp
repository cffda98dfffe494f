/*
 * Starts the desktop program: common controls, the framework, sockets, then the main dialog run
 * modally as the main window. InitInstance always returns FALSE, so the program ends when the
 * dialog closes and never enters the application's message loop.
 */
#include "Quorrindesk/QuorrindeskApp.h"

#include "Quorrindesk/QuorrindeskDlg.h"
#include "Quorrindesk/resource.h"
#include "platform/framework/AfxSock.h"
#include "platform/shell/CommCtrl.h"

BEGIN_MESSAGE_MAP(CQuorrindeskApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

CQuorrindeskApp theApp;

BOOL CQuorrindeskApp::InitInstance()
{
    INITCOMMONCONTROLSEX InitCtrls;
    InitCtrls.dwSize = sizeof(InitCtrls);
    InitCtrls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&InitCtrls);

    CWinApp::InitInstance();

    // Without sockets the program stops after its message, before any dialog opens.
    if (!AfxSocketInit()) {
        AfxMessageBox(IDP_SOCKETS_INIT_FAILED);
        return FALSE;
    }

    AfxEnableControlContainer();
    SetRegistryKey(u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");

    CQuorrindeskDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone with this function; nothing may reach it as the main window.
    m_pMainWnd = nullptr;
    return FALSE;
}
