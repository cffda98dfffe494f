// CDialog: a modal dialog made from a dialog template of the program's resources.
#pragma once

#include "platform/framework/DataExchange.h"
#include "platform/framework/Wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // Creates the dialog and its controls, runs it until EndDialog and returns EndDialog's
    // result; -1 when it could not be created. The owner (the parent, else the active
    // dialog, else the main window) takes no input meanwhile.
    virtual INT_PTR DoModal();
    // Ends the dialog, and any dialog that it opened and that still runs (with IDCANCEL).
    void EndDialog(int result);
    // TRUE: from the controls to the members; FALSE: the other way.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    // Exchanges the data into the controls; TRUE lets the focus go to the first tab stop.
    virtual BOOL OnInitDialog();

protected:
    // Saves the data, then ends the dialog with IDOK.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    UINT templateId_;
    CWnd* parent_;

    DECLARE_MESSAGE_MAP()
};
