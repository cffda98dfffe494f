// The desktop program's application object.
#pragma once

#include "platform/framework/AfxWin.h"

// The application object, whose InitInstance runs the main dialog; theApp is its one instance.
class CQuorrindeskApp : public CWinApp {
public:
    CQuorrindeskApp() = default;
    ~CQuorrindeskApp() override = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

extern CQuorrindeskApp theApp;
