// The handheld's Bluetooth utilities: reading and setting the radio mode.
#pragma once

#include "platform/kernel/WinDef.h"

inline constexpr DWORD BTH_POWER_OFF = 0;
inline constexpr DWORD BTH_CONNECTABLE = 1;
inline constexpr DWORD BTH_DISCOVERABLE = 2;

// ERROR_SUCCESS, or an error code: ERROR_INVALID_PARAMETER for a null pointer or an unknown
// mode, ERROR_DEVICE_NOT_AVAILABLE when this process has no radio.
int BthGetMode(DWORD* mode);
int BthSetMode(DWORD mode);
