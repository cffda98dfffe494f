/*
 * Accepts the start-up only with a correctly sized structure, then reports the requested classes
 * to the shell-start observer.
 */
#include "platform/shell/CommCtrl.h"
#include "platform/shell/ShellStartObserver.h"

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return FALSE;
    }
    platform::NotifyShellStart(u"InitCommonControlsEx", init->dwICC);
    return TRUE;
}
