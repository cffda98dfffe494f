// printf-style formatting into wide buffers, with the platform's rules: %s and %c take wide
// text, %hs takes 8-bit text, and the l size prefix means 32 bits as on the platform.
// Supported: flags - and 0, a width, the conversions d i u x X c s and %%.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/kernel/WinDef.h"

// Never writes past cchDest characters; the result always ends with a zero. Returns
// STRSAFE_E_INSUFFICIENT_BUFFER when the text was cut.
HRESULT StringCchPrintfW(LPWSTR dest, std::size_t cchDest, LPCWSTR format, ...);
HRESULT StringCchVPrintfW(LPWSTR dest, std::size_t cchDest, LPCWSTR format, va_list args);
