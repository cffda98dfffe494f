// What the main dialog does apart from barcodes: the About box from the system menu, the
// minimised icon, and the focus that always goes back to the barcode field.
#include "Quorrindesk/AboutDlg.h"
#include "Quorrindesk/IconPosition.h"
#include "Quorrindesk/QuorrindeskDlg.h"
#include "Quorrindesk/resource.h"

void CQuorrindeskDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CQuorrindeskDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    CRect rect;
    GetClientRect(&rect);
    const int x = quorrindesk::CenteredIconOffset(rect.Width(), cxIcon);
    const int y = quorrindesk::CenteredIconOffset(rect.Height(), cyIcon);
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CQuorrindeskDlg::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

// The controls do not exist yet at this point; the focus is set at the initialisation.
int CQuorrindeskDlg::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    return 0;
}

void CQuorrindeskDlg::OnSetFocus(CWnd* pOldWnd)
{
    CDialog::OnSetFocus(pOldWnd);
    if (CWnd* field = GetDlgItem(IDC_BARCODE)) {
        field->SetFocus();
    }
}
