/*
 * Resolves the one special folder it knows, local application data, from the environment or the
 * password database. The item list it hands out is a single static ITEMIDLIST.
 * SHGetPathFromIDListW recognizes that list by its address and recomputes the path on every call
 * instead of storing it.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/shell/ShlObj.h"
#include "platform/text/CodePage.h"
#include "platform/text/WideText.h"

struct ITEMIDLIST {
    int folder;
};

namespace {

const ITEMIDLIST localAppData{CSIDL_LOCAL_APPDATA};

std::string AbsoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    // Unset or relative values count as absent, so an empty or relative $HOME falls through to the
    // password entry.
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

std::string HomeFolder()
{
    std::string home = AbsoluteVariable("HOME");
    if (!home.empty()) {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        home = found->pw_dir;
    }
    return home;
}

std::u16string LocalAppDataPath()
{
    std::string path = AbsoluteVariable("XDG_DATA_HOME");
    if (path.empty()) {
        const std::string home = HomeFolder();
        if (home.empty()) {
            return {};
        }
        // Avoids a doubled slash: a home of "/" gives "/.local/share".
        path = home + (home.back() == '/' ? "" : "/") + ".local/share";
    }
    return platform::FromUtf8(path);
}

}  // namespace

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* list)
{
    if (list == nullptr) {
        return E_INVALIDARG;
    }
    *list = nullptr;
    if (folder != CSIDL_LOCAL_APPDATA) {
        return E_INVALIDARG;
    }
    // Resolving the path now gives E_FAIL up front, instead of handing out a list whose path
    // lookup would fail later.
    if (LocalAppDataPath().empty()) {
        return E_FAIL;
    }
    *list = const_cast<LPITEMIDLIST>(&localAppData);
    return S_OK;
}

BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path)
{
    if (path == nullptr) {
        return FALSE;
    }
    path[0] = 0;
    const std::u16string folder = list == &localAppData ? LocalAppDataPath() : std::u16string();
    // MAX_PATH includes the terminator, so at most 259 characters fit.
    if (folder.empty() || folder.size() >= static_cast<std::size_t>(MAX_PATH)) {
        return FALSE;
    }
    lstrcpynW(path, folder.c_str(), MAX_PATH);
    return TRUE;
}
