#include "platform/shell/CommCtrl.h"

#include "platform/testing/FrameworkShell.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return FALSE;
    }
    platform::testing::RecordShellStart(u"InitCommonControlsEx", init->dwICC);
    return TRUE;
}
