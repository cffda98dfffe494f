// The desktop shell's special folders.
#pragma once

#include "platform/kernel/WinDef.h"

inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;
inline constexpr int MAX_PATH = 260;

struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The item list names the folder for as long as the process runs; it is the shell's own and
// is not freed. E_INVALIDARG for a folder the shell does not know, E_FAIL when the folder
// cannot be found (no home folder).
HRESULT SHGetSpecialFolderLocation(HWND owner, int folder, LPITEMIDLIST* list);
// Writes the folder's path into a buffer of MAX_PATH characters; FALSE, with an empty text,
// when the path does not fit or cannot be found. The local application-data folder is
// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
