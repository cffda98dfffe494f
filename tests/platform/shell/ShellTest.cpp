/*
 * Tests the shell layer: the start-up calls for common and extra controls, and the local
 * application data folder as it follows XDG_DATA_HOME and HOME. It also covers argument quoting
 * and the command line of the running test program. ShellStarts returns the recorded start-up
 * calls in order. Environment sets variables for one loop pass and restores them when destroyed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/modules/Modules.h"
#include "platform/shell/AygShell.h"
#include "platform/shell/CommCtrl.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/ShlObj.h"
#include "platform/testing/ShellStartRecorder.h"
#include "platform/text/CodePage.h"

namespace {

using platform::testing::ShellStarts;

TEST(Shell, StartUpCallsAreCheckedAndRecordedInOrder)
{
    const INITCOMMONCONTROLSEX good{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    // A size of 4 does not match the 8-byte structure, so this call is refused. Like the null
    // call, it adds nothing to the record checked below.
    const INITCOMMONCONTROLSEX bad{4, ICC_WIN95_CLASSES};
    EXPECT_EQ(sizeof(INITCOMMONCONTROLSEX), 8u);
    EXPECT_TRUE(InitCommonControlsEx(&good));
    EXPECT_FALSE(InitCommonControlsEx(&bad));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));

    HMODULE shell = LoadLibraryW(u"aygshell.dll");
    ASSERT_NE(shell, nullptr);
    // The function is found by ordinal, not by name.
    auto start = reinterpret_cast<PFN_SHInitExtraControls>(GetProcAddress(shell, MAKEINTRESOURCEA(9)));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start());

    const auto starts = ShellStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].call, u"InitCommonControlsEx");
    EXPECT_EQ(starts[0].classes, ICC_WIN95_CLASSES);
    EXPECT_EQ(starts[1].call, u"SHInitExtraControls");
}

// Sets environment variables for one test and gives the old values back.
class Environment {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        // An unset old value is saved as nullopt so the destructor can unset the variable again.
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        // A null value unsets the variable, which is how a case leaves XDG_DATA_HOME missing.
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment()
    {
        // Restoring in reverse order means a name set twice ends with the value it had before the
        // first Set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            it->second ? setenv(it->first.c_str(), it->second->c_str(), 1) : unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

std::optional<std::u16string> LocalAppData()
{
    LPITEMIDLIST list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, &list))) {
        EXPECT_EQ(list, nullptr);
        return std::nullopt;
    }
    // Preset to non-empty so the check shows that a failing conversion writes an empty string.
    WCHAR path[MAX_PATH] = u"untouched";
    if (!SHGetPathFromIDListW(list, path)) {
        EXPECT_EQ(path[0], 0);
        return std::nullopt;
    }
    return std::u16string(path);
}

struct FolderCase {
    const char* xdgDataHome;
    const char* home;
    std::optional<std::u16string> folder;
};

TEST(Shell, TheLocalApplicationDataFolderFollowsTheEnvironment)
{
    const std::string longest = "/" + std::string(258, 'x');  // 259 characters and the zero fill MAX_PATH
    const std::string tooLong = longest + "y";
    // XDG_DATA_HOME is used only when it is an absolute path. A relative, empty or unset value
    // falls back to HOME plus .local/share, without doubling HOME's trailing slash. A path one
    // character past the longest fails the lookup.
    const FolderCase cases[] = {
        {"/data/quorrin", "/home/q", u"/data/quorrin"}, {"relative/data", "/home/q", u"/home/q/.local/share"},
        {"", "/home/q/", u"/home/q/.local/share"},      {nullptr, "/home/q", u"/home/q/.local/share"},
        {"/data/grüße", "/home/q", u"/data/grüße"},     {longest.c_str(), "/home/q", platform::FromUtf8(longest)},
        {tooLong.c_str(), "/home/q", std::nullopt},
    };
    for (const FolderCase& folder : cases) {
        Environment environment;
        environment.Set("XDG_DATA_HOME", folder.xdgDataHome);
        environment.Set("HOME", folder.home);
        EXPECT_EQ(LocalAppData(), folder.folder) << (folder.xdgDataHome ? folder.xdgDataHome : "(unset)");
    }
}

TEST(Shell, OnlyTheLocalApplicationDataFolderIsKnown)
{
    // The pointer starts pointing at itself, so the check shows that a refused folder id still
    // writes nullptr.
    LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(&list);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x0005, &list), E_INVALIDARG);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_LOCAL_APPDATA, nullptr), E_INVALIDARG);
    WCHAR path[MAX_PATH];
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, path));
    EXPECT_FALSE(SHGetPathFromIDListW(nullptr, nullptr));
}

TEST(Shell, ArgumentsAreQuotedWhereTheyNeedIt)
{
    // Arguments that are empty or hold a space or a quote are put in quotes. An inner quote
    // becomes a backslash and quote. Backslashes are doubled only before a quote or the closing
    // quote; others, as in the plain path, stay single.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"/SHOWERRORS", u"/SHOWERRORS"}, {u"", u"\"\""},
        {u"two words", u"\"two words\""}, {u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        {u"C:\\path\\", u"C:\\path\\"},   {u"a dir\\", u"\"a dir\\\\\""},
        {u"a\\\"b", u"\"a\\\\\\\"b\""},
    };
    for (const auto& [argument, quoted] : cases) {
        EXPECT_EQ(platform::QuoteArgument(argument), quoted);
    }
    // Each argument is quoted as above, and they are joined with single spaces.
    EXPECT_EQ(platform::JoinCommandLine({u"/opt/my app/Quorrindesk", u"-showerrors"}),
              u"\"/opt/my app/Quorrindesk\" -showerrors");
}

TEST(Shell, TheCommandLineStartsWithTheProgramsPathAsItWasStarted)
{
    // The first zero-ended field of /proc/self/cmdline is the program path as the process was
    // started. GetCommandLineW must begin with it in quoted form.
    std::ifstream arguments("/proc/self/cmdline", std::ios::binary);
    std::string started;
    ASSERT_TRUE(std::getline(arguments, started, '\0'));
    const std::u16string commandLine = GetCommandLineW();
    const std::u16string path = platform::QuoteArgument(platform::FromUtf8(started));
    EXPECT_EQ(commandLine.substr(0, path.size()), path);
    EXPECT_NE(platform::ExecutablePath().find(u"shell_tests"), std::u16string::npos);
}

}  // namespace
