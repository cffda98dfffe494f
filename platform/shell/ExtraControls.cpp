/*
 * Reports the start-up to the observer with no classes and always succeeds.
 */
#include "platform/shell/AygShell.h"
#include "platform/shell/ShellStartObserver.h"

BOOL SHInitExtraControls()
{
    platform::NotifyShellStart(u"SHInitExtraControls", 0);
    return TRUE;
}
