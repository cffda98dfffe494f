// The main dialog's frame: its start, the send command and its closing.
#include "Quorrindesk/QuorrindeskDlg.h"

#include "Quorrindesk/ErrorSwitch.h"
#include "Quorrindesk/resource.h"
#include "platform/shell/CommandLine.h"
#include "platform/text/Format.h"
#include "platform/text/WideText.h"

CQuorrindeskDlg::CQuorrindeskDlg(CWnd* pParent) : CDialog(IDD_QUORRINDESK_DIALOG, pParent)
{
    const CWinApp* app = AfxGetApp();
    m_hIcon = app != nullptr ? app->LoadIcon(IDR_MAINFRAME) : nullptr;
}

CQuorrindeskDlg::~CQuorrindeskDlg() = default;

void CQuorrindeskDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BARCODE, m_editBarcode);
}

BEGIN_MESSAGE_MAP(CQuorrindeskDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_SEND, &CQuorrindeskDlg::OnBnClickedSend)
    ON_EN_CHANGE(IDC_BARCODE, &CQuorrindeskDlg::OnEnChangeBarcode)
    ON_WM_CREATE()
    ON_BN_CLICKED(IDOK, &CQuorrindeskDlg::OnBnClickedOk)
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

BOOL CQuorrindeskDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (CMenu* pSysMenu = GetSystemMenu(FALSE)) {
        CString strAboutMenu;
        strAboutMenu.LoadString(IDS_ABOUTBOX);
        if (!strAboutMenu.IsEmpty()) {
            pSysMenu->AppendMenu(MF_SEPARATOR);
            pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, strAboutMenu);
        }
    }

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    m_editBarcode.SetFocus();
    m_editBarcode.SetActiveWindow();
    m_editBarcode.EnableWindow(TRUE);

    m_bShowErrors = quorrindesk::HasErrorSwitch(GetCommandLineW());

    WCHAR szErrorMessage[TEXT_BUFFER_SIZE];
    if (!FindServerDevice(szErrorMessage)) {
        WCHAR text[TEXT_BUFFER_SIZE];
        StringCchPrintfW(text, TEXT_BUFFER_SIZE,
                         u"Device could not be found - program is finished\nTechnical details:\n%s", szErrorMessage);
        ReportError(text);
        // Ends without OnCancel: nothing is sent, not even END.
        EndDialog(IDCANCEL);
        return FALSE;
    }

    StringCchCopyA(m_szPattern, PATTERN_BUFFER_SIZE, PATTERN_OK);
    SendPattern();
    // The focus is in the barcode field already; TRUE would move it to the button.
    return FALSE;
}

void CQuorrindeskDlg::OnBnClickedOk()
{
    if (LookupBarcode()) {
        SendPattern();
    }
}

// The message map hands IDOK to OnBnClickedOk first; should it ever get here, it is the same
// send command and never ends the dialog.
void CQuorrindeskDlg::OnOK()
{
    OnBnClickedOk();
}

// No control has the id 1000; the command stays the send command all the same.
void CQuorrindeskDlg::OnBnClickedSend()
{
    OnBnClickedOk();
}

void CQuorrindeskDlg::OnEnChangeBarcode() {}

void CQuorrindeskDlg::OnCancel()
{
    StringCchCopyA(m_szPattern, PATTERN_BUFFER_SIZE, PATTERN_END);
    SendPattern();
    CDialog::OnCancel();
}

// The default raises IDCANCEL, and so OnCancel.
void CQuorrindeskDlg::OnClose()
{
    CDialog::OnClose();
}

void CQuorrindeskDlg::ReportError(LPCWSTR text)
{
    if (m_bShowErrors) {
        MessageBox(text, u"Error", MB_OK);
    }
}

void CQuorrindeskDlg::ReportWarning(LPCWSTR text)
{
    if (m_bShowErrors) {
        MessageBox(text, u"Warning", MB_OK);
    }
}
