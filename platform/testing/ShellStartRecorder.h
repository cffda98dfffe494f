// The shell start recorder: what the programs' start-up asked of the shell and the
// common-controls library, in order, recorded from the start of the process.
#pragma once

#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"

namespace platform::testing {

struct ShellStart {
    std::u16string call;  // "InitCommonControlsEx" or "SHInitExtraControls"
    DWORD classes;        // the control classes asked for
};

std::vector<ShellStart> ShellStarts();
void ResetShellStarts();

}  // namespace platform::testing
