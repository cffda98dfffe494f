// The command-line switch that makes the desktop program show its discovery and connect
// failures.
#pragma once

#include "platform/kernel/WinDef.h"

namespace quorrindesk {

// TRUE when the upper-cased command line holds "/SHOWERRORS" or "-SHOWERRORS" anywhere,
// the program's path included.
BOOL HasErrorSwitch(LPCWSTR commandLine);

}  // namespace quorrindesk
