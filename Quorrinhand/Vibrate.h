// One pulse of the vibrator, notification LED 0.
#pragma once

#include "platform/kernel/WinDef.h"

// Switches the vibrator on for duration milliseconds and off again, blocking meanwhile.
// TRUE only when both switchings succeeded; reports nothing.
BOOL Vibrate(DWORD duration);
