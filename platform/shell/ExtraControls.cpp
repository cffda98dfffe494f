#include "platform/shell/AygShell.h"

#include "platform/testing/FrameworkShell.h"

BOOL SHInitExtraControls()
{
    platform::testing::RecordShellStart(u"SHInitExtraControls", 0);
    return TRUE;
}
