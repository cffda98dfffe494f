// Wide (UTF-16) string functions of the platform that the programs call.
#pragma once

#include <cstddef>

#include "platform/kernel/WinDef.h"

int lstrlenW(LPCWSTR text);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
// Whole texts compared with letter case ignored (the case mapping of CharUpperW).
int lstrcmpiW(LPCWSTR a, LPCWSTR b);
// Copies at most count - 1 characters and always ends the copy with a zero.
LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int count);
// Upper-cases in place; letters of ASCII and Latin-1 are mapped, everything else stays.
LPWSTR CharUpperW(LPWSTR text);
WCHAR UpperCaseOf(WCHAR ch);

inline constexpr HRESULT STRSAFE_E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007A);
inline constexpr HRESULT STRSAFE_E_INVALID_PARAMETER = static_cast<HRESULT>(0x80070057);

// Bounded copies and appends: never write past cchDest characters, always end with a zero,
// and report STRSAFE_E_INSUFFICIENT_BUFFER when the text had to be cut.
HRESULT StringCchCopyW(LPWSTR dest, std::size_t cchDest, LPCWSTR source);
HRESULT StringCchCatW(LPWSTR dest, std::size_t cchDest, LPCWSTR source);
HRESULT StringCchCopyA(LPSTR dest, std::size_t cchDest, LPCSTR source);
