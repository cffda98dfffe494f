// The resources of the framework's test dialogs.
#pragma once

#include "platform/framework/Resources.h"

namespace quorrin::test {

inline constexpr UINT IDD_MAIN = 100;
inline constexpr UINT IDD_ABOUT = 101;
inline constexpr UINT IDD_HANDHELD = 102;
inline constexpr UINT IDD_BROKEN = 103;
// No dialog in TestResources has this id.
inline constexpr UINT IDD_MISSING = 199;

// IDS_ABOUT and IDD_ABOUT share 101, but strings and dialogs sit in separate lists of the table.
inline constexpr UINT IDS_ABOUT = 101;
inline constexpr UINT IDS_SOCKETS_FAILED = 103;
inline constexpr UINT IDI_MAIN = 128;
// None of the table's resources uses IDM_ABOUT.
inline constexpr UINT IDM_ABOUT = 0x0010;

inline constexpr int IDC_START = 1000;
inline constexpr int IDC_STOP = 1001;
inline constexpr int IDC_TEXT = 1002;
inline constexpr int IDC_STATUS = 1005;
inline constexpr int IDC_TEST = 1006;

const platform::ResourceTable& TestResources();

}  // namespace quorrin::test
