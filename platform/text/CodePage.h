// Conversions between 8-bit text in the ANSI code page (Windows-1252 here) and UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/WinDef.h"

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_UTF8 = 65001;

// A length of -1 converts up to and including the terminating zero. A destination size of 0
// asks for the size needed. A destination that is too small gets what fits, and the call
// returns 0 with ERROR_INSUFFICIENT_BUFFER.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR dest, int destLength);
// Characters that the code page lacks become the default character, "?" unless given.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR dest, int destLength,
                        LPCSTR defaultChar, BOOL* usedDefaultChar);

namespace platform {

// Terminals, files of the air and logs speak UTF-8.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace platform
