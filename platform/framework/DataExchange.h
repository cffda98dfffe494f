// Dialog data exchange: binds a dialog's controls to the program's control objects.
#pragma once

#include "platform/kernel/WinDef.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Attaches the dialog's control id to the object, once; messages to the control then go
// through the object. A missing control is reported on standard error.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
