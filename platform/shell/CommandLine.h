// The process's command line and executable, as the platform gives them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/WinDef.h"

// The program's path as it was started followed by the arguments as the process got them,
// each quoted where it holds blanks or quotes. Valid for the whole run.
LPWSTR GetCommandLineW();

namespace platform {

// The full path of the running executable.
std::u16string ExecutablePath();
// One argument as the command line writes it: quoted, with quotes and the backslashes in
// front of them escaped, when it is empty or holds blanks, tabs or quotes.
std::u16string QuoteArgument(std::u16string_view argument);
std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments);

}  // namespace platform
