// The handheld's failure boxes: no owner window, captioned "Error", an OK button and no icon,
// shown on the thread where the failure happened.
#pragma once

#include "platform/kernel/WinDef.h"

void ShowErrorBox(LPCWSTR text);
// format holds one %d or %s for the value.
void ShowErrorBox(LPCWSTR format, int code);
