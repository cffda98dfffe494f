// The handheld program's application object.
#pragma once

#include "platform/framework/AfxWin.h"

class CQuorrinhandApp : public CWinApp {
public:
    CQuorrinhandApp();
    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CQuorrinhandApp theApp;
