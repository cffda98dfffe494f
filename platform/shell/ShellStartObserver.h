// The observer of the programs' start-up calls of the shell and the common-controls library.
#pragma once

#include <functional>
#include <string>

#include "platform/kernel/WinDef.h"

namespace platform {

// Told of every call, in order: its name ("InitCommonControlsEx" or "SHInitExtraControls") and
// the control classes asked for. It is called under a lock that SetShellStartObserver also
// takes, so it cannot go away during a call; nullptr removes it.
using ShellStartObserver = std::function<void(const std::u16string& call, DWORD classes)>;
void SetShellStartObserver(ShellStartObserver observer);

// Tells the observer, if there is one.
void NotifyShellStart(const std::u16string& call, DWORD classes);

}  // namespace platform
