/*
 * Checks ParseScriptLine, which turns one input line into Input events or an error. Plain text is
 * typed and followed by Enter, a leading backslash starts a case-insensitive command, and two
 * backslashes type one. A malformed command gives only an error. Describe flattens each Input into
 * kind, code, size and text, so expected and actual lists compare and print as strings.
 */
#include <gtest/gtest.h>

#include "platform/framework/WinUser.h"
#include "platform/ui/ScriptInput.h"

namespace {

using platform::Input;
using platform::ParseScriptLine;

std::string Describe(const Input& input)
{
    // Each char16_t is cast to char, which keeps the ASCII texts used here intact.
    return std::to_string(static_cast<int>(input.kind)) + ":" + std::to_string(input.code) + ":" +
           std::to_string(input.cx) + "x" + std::to_string(input.cy) + ":" +
           std::string(input.text.begin(), input.text.end());
}

std::vector<std::string> Describe(const std::vector<Input>& inputs)
{
    std::vector<std::string> described;
    for (const Input& input : inputs) {
        described.push_back(Describe(input));
    }
    return described;
}

struct LineCase {
    std::u16string line;
    std::vector<Input> inputs;
};

TEST(ScriptInput, LinesBecomeInputEvents)
{
    const Input enter = Input::Key(VK_RETURN);
    // A trailing CR is dropped, an empty line is just Enter, and spaces stay in typed text.
    // Numbers may be decimal or 0x hex, with extra spaces around them.
    const LineCase cases[] = {
        {u"4711", {Input::Typed(u"4711"), enter}},
        {u"4711\r", {Input::Typed(u"4711"), enter}},
        {u"", {enter}},
        {u"  spaced  ", {Input::Typed(u"  spaced  "), enter}},
        {u"\\\\enter", {Input::Typed(u"\\enter"), enter}},
        {u"\\\\", {Input::Typed(u"\\"), enter}},
        {u"\\enter", {enter}},
        {u"\\ENTER", {enter}},
        {u"\\esc", {Input::Key(VK_ESCAPE)}},
        {u"\\f1", {Input::Key(VK_F1)}},
        {u"\\close", {Input::Close()}},
        {u"\\ok", {Input::CaptionOk()}},
        {u"\\minimize", {Input::SysCommand(SC_MINIMIZE)}},
        {u"\\restore", {Input::SysCommand(SC_RESTORE)}},
        {u"\\click 1000", {Input::Click(1000)}},
        {u"\\click   0x3E8 ", {Input::Click(1000)}},
        {u"\\syscommand 0xF060", {Input::SysCommand(SC_CLOSE)}},
        {u"\\syscommand 16", {Input::SysCommand(16)}},
        {u"\\size 240 320", {Input::Resize(240, 320)}},
    };
    for (const LineCase& lineCase : cases) {
        const auto parsed = ParseScriptLine(lineCase.line);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(Describe(parsed.inputs), Describe(lineCase.inputs))
            << std::string(lineCase.line.begin(), lineCase.line.end());
    }
}

TEST(ScriptInput, MalformedCommandsAreNamedAndGiveNoInput)
{
    // Click ids run from 0 to 65535 and sizes up to 32767. The count of numbers is checked for
    // each command, and each error quotes the whole line.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"\\", "empty command \"\\\"; write \\\\ to type a backslash"},
        {u"\\bogus", "unknown command \"\\bogus\""},
        {u"\\click", "\"\\click\" takes 1 number(s)"},
        {u"\\click 1 2", "\"\\click 1 2\" takes 1 number(s)"},
        {u"\\click -1", "\"\\click -1\": -1 is no number up to 65535"},
        {u"\\click 65536", "\"\\click 65536\": 65536 is no number up to 65535"},
        {u"\\click 0x", "\"\\click 0x\": 0x is no number up to 65535"},
        {u"\\click 12ab", "\"\\click 12ab\": 12ab is no number up to 65535"},
        {u"\\size 10", "\"\\size 10\" takes 2 number(s)"},
        {u"\\size 40000 1", "\"\\size 40000 1\": 40000 is no number up to 32767"},
        {u"\\enter now", "\"\\enter now\" takes 0 number(s)"},
    };
    for (const auto& [line, error] : cases) {
        const auto parsed = ParseScriptLine(line);
        EXPECT_EQ(parsed.error, error);
        EXPECT_TRUE(parsed.inputs.empty());
    }
}

}  // namespace
