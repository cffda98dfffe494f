/*
 * Runs CDialog's modal life cycle. DoModal finds the template and runs the dialog under an owner.
 * OnInitDialog and OnOK exchange data through the overridable DoDataExchange. The message map
 * routes WM_INITDIALOG, IDOK and IDCANCEL to the virtual handlers.
 */
#include "platform/framework/Dialog.h"

#include "platform/framework/ModalDialog.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Window.h"
#include "platform/kernel/Kernel.h"

namespace {

// The parent, else the dialog that runs on this thread, else the application's main window.
HWND OwnerFor(const CWnd* self, const CWnd* parent)
{
    if (parent != nullptr) {
        return parent->m_hWnd;
    }
    if (HWND active = platform::ActiveModalDialog()) {
        return active;
    }
    const CWinApp* app = AfxGetApp();
    const CWnd* main = app != nullptr ? app->m_pMainWnd : nullptr;
    // The main window is never chosen as its own owner, and there is no owner when no application
    // or main window exists.
    return main != nullptr && main != self ? main->m_hWnd : nullptr;
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : templateId_(templateId), parent_(parent) {}

INT_PTR CDialog::DoModal()
{
    const platform::DialogTemplate* dialogTemplate = platform::FindDialogTemplate(templateId_);
    // A dialog that already has a window is refused with the same error as a missing template.
    if (dialogTemplate == nullptr || m_hWnd != nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return platform::RunModal(*this, *dialogTemplate, OwnerFor(this, parent_));
}

void CDialog::EndDialog(int result)
{
    platform::EndModal(m_hWnd, result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    // UpdateData reports TRUE whatever DoDataExchange does, so OnOK always reaches EndDialog.
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // FALSE moves the members' values into the controls before the dialog is used.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    PLATFORM_MAP_ENTRY(WM_INITDIALOG, 0, 0, return PLATFORM_THIS.OnInitDialog();)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()
