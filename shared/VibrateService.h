// Identity of the vibration service: the name the desktop searches for and the class id
// that the handheld's service record carries.
#pragma once

#include "platform/kernel/WinDef.h"

inline constexpr char VibrateServiceName[] = "vibration";
inline constexpr WCHAR VibrateServiceNameW[] = u"vibration";

// {22C10156-35EF-44DB-8285-DED45FBC8D1A}
inline constexpr GUID VibrateServiceClass_UUID = {
    0x22C10156, 0x35EF, 0x44DB, {0x82, 0x85, 0xDE, 0xD4, 0x5F, 0xBC, 0x8D, 0x1A}};
