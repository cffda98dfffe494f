/*
 * Turns one line of script input into input events or an error message. ParseScriptLine strips a
 * trailing carriage return and tells apart three kinds of line: a command (one leading backslash),
 * escaped text (two backslashes) and plain text. For a command, ParseCommand splits the text into
 * space-separated words and looks the first word up in kCommands, ignoring case. It then checks
 * the argument count and each number against the command's maximum, and calls the command's make
 * function. A failing line yields no inputs and a message that quotes the line with its backslash.
 */
#include "platform/ui/ScriptInput.h"

#include <optional>

#include "platform/framework/WinUser.h"
#include "platform/text/CodePage.h"
#include "platform/text/WideText.h"

namespace {

using platform::Input;

// Splits on spaces only, and runs of spaces yield no empty words: "click  12" gives "click" and
// "12".
std::vector<std::u16string> Words(std::u16string_view text)
{
    std::vector<std::u16string> words;
    std::size_t start = 0;
    while ((start = text.find_first_not_of(u' ', start)) != std::u16string_view::npos) {
        const std::size_t end = std::min(text.find(u' ', start), text.size());
        words.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

// Accepts decimal, or hex after "0x" or "0X", with 1 to 8 digits and no sign. Eight digits keep
// the value within 32 bits before the comparison with maximum. "0xFFFF" gives 65535. "0x" alone is
// too short to count as hex, so it is read as decimal and rejected at the "x".
std::optional<unsigned long> Number(const std::u16string& word, unsigned long maximum)
{
    const bool hex = word.size() > 2 && word[0] == u'0' && (word[1] == u'x' || word[1] == u'X');
    const std::u16string digits = hex ? word.substr(2) : word;
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    unsigned long value = 0;
    for (char16_t ch : digits) {
        const int digit = ch >= u'0' && ch <= u'9'          ? ch - u'0'
                          : hex && ch >= u'a' && ch <= u'f' ? ch - u'a' + 10
                          : hex && ch >= u'A' && ch <= u'F' ? ch - u'A' + 10
                                                            : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
    }
    return value <= maximum ? std::optional(value) : std::nullopt;
}

// maximum bounds every argument of the command, and make receives the numbers in the order they
// were written.
struct Command {
    const char16_t* name;
    std::size_t arguments;
    Input (*make)(const std::vector<unsigned long>& numbers);
    unsigned long maximum;
};

// Commands without arguments never read maximum. The 0x7FFF bound for size keeps both values
// within int.
const Command kCommands[] = {
    {u"enter", 0, [](const auto&) { return Input::Key(VK_RETURN); }, 0},
    {u"esc", 0, [](const auto&) { return Input::Key(VK_ESCAPE); }, 0},
    {u"f1", 0, [](const auto&) { return Input::Key(VK_F1); }, 0},
    {u"close", 0, [](const auto&) { return Input::Close(); }, 0},
    {u"ok", 0, [](const auto&) { return Input::CaptionOk(); }, 0},
    {u"minimize", 0, [](const auto&) { return Input::SysCommand(SC_MINIMIZE); }, 0},
    {u"restore", 0, [](const auto&) { return Input::SysCommand(SC_RESTORE); }, 0},
    {u"click", 1, [](const auto& n) { return Input::Click(static_cast<UINT>(n[0])); }, 0xFFFF},
    {u"syscommand", 1, [](const auto& n) { return Input::SysCommand(static_cast<UINT>(n[0])); }, 0xFFFF},
    {u"size", 2, [](const auto& n) { return Input::Resize(static_cast<int>(n[0]), static_cast<int>(n[1])); }, 0x7FFF},
};

platform::ScriptLine ParseCommand(std::u16string_view text)
{
    const std::vector<std::u16string> words = Words(text);
    // ParseScriptLine has removed the backslash, so it is put back to quote the line as the user
    // wrote it.
    const std::string shown = "\\" + platform::ToUtf8(text);
    if (words.empty()) {
        return {{}, "empty command \"\\\"; write \\\\ to type a backslash"};
    }
    for (const Command& command : kCommands) {
        // Matches names regardless of case, so "\Enter" and "\ENTER" give the same key.
        if (lstrcmpiW(words[0].c_str(), command.name) != 0) {
            continue;
        }
        // A wrong count is reported before any number is parsed; "\size 10" fails here.
        if (words.size() != command.arguments + 1) {
            return {{}, "\"" + shown + "\" takes " + std::to_string(command.arguments) + " number(s)"};
        }
        std::vector<unsigned long> numbers;
        for (std::size_t i = 1; i < words.size(); ++i) {
            const auto number = Number(words[i], command.maximum);
            if (!number) {
                return {{},
                        "\"" + shown + "\": " + platform::ToUtf8(words[i]) + " is no number up to " +
                            std::to_string(command.maximum)};
            }
            numbers.push_back(*number);
        }
        // Each command produces exactly one input.
        return {{command.make(numbers)}, {}};
    }
    return {{}, "unknown command \"" + shown + "\""};
}

}  // namespace

namespace platform {

ScriptLine ParseScriptLine(std::u16string_view line)
{
    // Drops a carriage return so that CRLF input behaves like LF input.
    if (!line.empty() && line.back() == u'\r') {
        line.remove_suffix(1);
    }
    // A single leading backslash makes a command. A lone "\" hands ParseCommand empty text, which
    // it reports as an empty command.
    if (line.size() >= 1 && line[0] == u'\\' && (line.size() < 2 || line[1] != u'\\')) {
        return ParseCommand(line.substr(1));
    }
    // "\\text" loses one backslash here and types "\text".
    if (!line.empty() && line[0] == u'\\') {
        line.remove_prefix(1);
    }
    ScriptLine typed;
    // An empty line types nothing but still sends Enter.
    if (!line.empty()) {
        typed.inputs.push_back(Input::Typed(std::u16string(line)));
    }
    typed.inputs.push_back(Input::Key(VK_RETURN));
    return typed;
}

}  // namespace platform
