#include "Quorrinhand/QuorrinhandDlg.h"

#include "Quorrinhand/QuorrinhandResources.h"
#include "Quorrinhand/Vibrate.h"
#include "Quorrinhand/resource.h"

namespace {

// Registered with the dialog's code, so that every program that has the dialog has its template.
const platform::ResourceRegistration resourceRegistration(QuorrinhandResources());

}  // namespace

CQuorrinhandDlg::CQuorrinhandDlg(CWnd* pParent)
    : CDialog(IDD_QUORRINHAND_DIALOG, pParent), m_hIcon(AfxGetApp()->LoadIcon(IDR_MAINFRAME))
{
}

void CQuorrinhandDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_START, m_btnStart);
    DDX_Control(pDX, IDC_STOP, m_btnStop);
}

BEGIN_MESSAGE_MAP(CQuorrinhandDlg, CDialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(IDC_START, &CQuorrinhandDlg::OnBnClickedStart)
    ON_BN_CLICKED(IDC_STOP, &CQuorrinhandDlg::OnBnClickedStop)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_TEST_VIBRATOR, &CQuorrinhandDlg::OnBnClickedTestVibrator)
END_MESSAGE_MAP()

BOOL CQuorrinhandDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // Before the dialog is first shown, so the failure boxes of this first start come first.
    OnBnClickedStart();
    return TRUE;
}

void CQuorrinhandDlg::OnBnClickedStart()
{
    m_server.Reset();
    WCHAR addressText[256] = u"";
    m_server.Start(addressText);
    SetDlgItemTextW(IDC_DEVICE_ADDRESS, addressText);
    m_btnStart.EnableWindow(FALSE);
    m_btnStop.EnableWindow(TRUE);
}

void CQuorrinhandDlg::OnBnClickedStop()
{
    m_server.Stop();
    m_btnStart.EnableWindow(TRUE);
    m_btnStop.EnableWindow(FALSE);
}

void CQuorrinhandDlg::OnClose()
{
    m_server.Stop();
    CDialog::OnClose();
}

void CQuorrinhandDlg::OnOK()
{
    m_server.Stop();
    CDialog::OnOK();
}

void CQuorrinhandDlg::OnBnClickedTestVibrator()
{
    Vibrate(TEST_VIBRATION_MS);
}

// The controls keep the template's layout in every orientation.
void CQuorrinhandDlg::OnSize(UINT, int, int) {}
