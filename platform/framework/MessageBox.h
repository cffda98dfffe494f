// Message boxes. A box blocks only the thread that shows it, until it is dismissed; the front
// end in use decides how it is shown (MessageBoxPresenter.h).
#pragma once

#include <string>

#include "platform/kernel/WinDef.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// A null caption shows as "Error".
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace platform {

struct MessageBoxRequest {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};

// The one-line form of a box: "[caption] text", both written as EscapedLine writes them.
std::string MessageBoxLine(const MessageBoxRequest& request);

}  // namespace platform
