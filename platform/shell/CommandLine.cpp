/*
 * Rebuilds a Windows-style command line from the arguments in /proc/self/cmdline, decoded from
 * UTF-8. Each argument is quoted so that it splits back the same way. GetCommandLineW builds the
 * line on first use and keeps it in a function-local static. The executable's resolved path stands
 * in only when no argument can be read.
 */
#include "platform/shell/CommandLine.h"

#include <unistd.h>

#include <climits>
#include <fstream>
#include <iterator>

#include "platform/text/CodePage.h"

namespace {

std::vector<std::u16string> ProcessArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    // /proc/self/cmdline ends each argument with a NUL: "prog", NUL, "a b", NUL gives the two
    // arguments prog and a b.
    const std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::u16string> arguments;
    std::size_t start = 0;
    while (start < raw.size()) {
        const std::size_t end = raw.find('\0', start);
        arguments.push_back(platform::FromUtf8(std::string_view(raw).substr(start, end - start)));
        start = end == std::string::npos ? raw.size() : end + 1;
    }
    return arguments;
}

std::u16string MakeCommandLine()
{
    // The program's path as it was started, not where a link leads: the first argument.
    std::vector<std::u16string> arguments = ProcessArguments();
    if (arguments.empty()) {
        arguments.push_back(platform::ExecutablePath());
    }
    return platform::JoinCommandLine(arguments);
}

}  // namespace

LPWSTR GetCommandLineW()
{
    static std::u16string commandLine = MakeCommandLine();
    return commandLine.data();
}

namespace platform {

std::u16string ExecutablePath()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path));
    // readlink writes no terminator and truncates silently, so a length that fills the buffer is
    // treated like an error and gives an empty path.
    return length > 0 && static_cast<std::size_t>(length) < sizeof(path)
               ? FromUtf8(std::string_view(path, static_cast<std::size_t>(length)))
               : std::u16string();
}

std::u16string QuoteArgument(std::u16string_view argument)
{
    if (!argument.empty() && argument.find_first_of(u" \t\n\v\"") == std::u16string_view::npos) {
        return std::u16string(argument);
    }
    std::u16string quoted = u"\"";
    std::size_t backslashes = 0;
    for (char16_t ch : argument) {
        if (ch == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are literal unless a quote follows them: n of them before a quote become
        // 2n+1, so one backslash and a quote come out as three backslashes and the quote.
        quoted.append(ch == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
        quoted += ch;
        backslashes = 0;
    }
    quoted.append(backslashes * 2, u'\\');
    return quoted + u"\"";
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments)
{
    std::u16string line;
    for (const auto& argument : arguments) {
        if (!line.empty()) {
            line += u' ';
        }
        line += QuoteArgument(argument);
    }
    return line;
}

}  // namespace platform
