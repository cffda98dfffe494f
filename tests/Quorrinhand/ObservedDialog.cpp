/*
 * Routes the dialog's system commands through ObservedDialog so that SC_SNAPSHOT records a
 * DialogState instead of reaching CQuorrinhandDlg. The dialog's state on opening is recorded after
 * the base dialog's own setup.
 */
#include "ObservedDialog.h"

#include "Quorrinhand/resource.h"

namespace quorrin::test {

BEGIN_MESSAGE_MAP(ObservedDialog, CQuorrinhandDlg)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

BOOL ObservedDialog::OnInitDialog()
{
    const BOOL result = CQuorrinhandDlg::OnInitDialog();
    // Taken after the base setup, so the first state is what the dialog shows as it opens.
    Snapshot();
    return result;
}

void ObservedDialog::OnSysCommand(UINT id, LPARAM lParam)
{
    // Not passed to the base handler, which never sees this command.
    if (id == SC_SNAPSHOT) {
        Snapshot();
        return;
    }
    CQuorrinhandDlg::OnSysCommand(id, lParam);
}

void ObservedDialog::Snapshot()
{
    // The status is read into 256 characters, so a longer status line is cut to 255.
    WCHAR status[256] = u"";
    GetDlgItemTextW(IDC_DEVICE_ADDRESS, status, 256);
    states.push_back(
        {GetDlgItem(IDC_START)->IsWindowEnabled() != FALSE, GetDlgItem(IDC_STOP)->IsWindowEnabled() != FALSE, status});
}

}  // namespace quorrin::test
