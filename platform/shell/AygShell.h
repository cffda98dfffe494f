// The handheld shell library's start-up of its extra controls. The programs reach it as the
// export at ordinal 9 of "AYGSHELL.dll".
#pragma once

#include "platform/kernel/WinDef.h"

inline constexpr WORD SHINITEXTRACONTROLS_ORDINAL = 9;

BOOL SHInitExtraControls();
using PFN_SHInitExtraControls = BOOL (*)();
