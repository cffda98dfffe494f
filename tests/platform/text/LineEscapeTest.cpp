/*
 * Checks platform::EscapedLine, which turns arbitrary bytes into one line of text; each Case pairs
 * input bytes with the expected line, and its name becomes the test's name. In these cases a
 * backslash is doubled and a newline becomes \n. Other bytes below 0x20, and 0x7F, become \xHH in
 * upper-case hex. The two-byte UTF-8 forms C2 80 to C2 9F are escaped byte by byte, and every
 * other byte, valid UTF-8 or not, passes unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/LineEscape.h"

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string line;
};

class LineEscape : public ::testing::TestWithParam<Case> {};

TEST_P(LineEscape, WritesWhatCouldEndTheLineOrDriveTheTerminalAsText)
{
    EXPECT_EQ(platform::EscapedLine(GetParam().text), GetParam().line);
}

// A lone C2, or a C2 before a byte outside 80 to 9F, is not taken as a C1 control; only the 7F
// after it is escaped. The name generator returns Case::name, so names must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(Bytes, LineEscape,
                         ::testing::Values(Case{"Empty", "", ""},
                                           Case{"PlainText", "File /tmp/barcodes.txt was not found",
                                                "File /tmp/barcodes.txt was not found"},
                                           Case{"EightBitBytes",
                                                "Info \xC3\xBC"
                                                "ber Quorrindesk... ~ \x80\xFF",
                                                "Info \xC3\xBC"
                                                "ber Quorrindesk... ~ \x80\xFF"},
                                           Case{"LineBreaks", "first\nsecond\n", "first\\nsecond\\n"},
                                           Case{"Backslashes", "C:\\new\\n", "C:\\\\new\\\\n"},
                                           Case{"AnEscapeWrittenOut", "\\x1B", "\\\\x1B"},
                                           Case{"ControlBytes", "\x1b[2J\a\r\t", "\\x1B[2J\\x07\\x0D\\x09"},
                                           Case{"ZeroByte", std::string("a\0b", 3), "a\\x00b"},
                                           Case{"EdgesOfThePrintable", "\x1f\x20\x7e\x7f", "\\x1F ~\\x7F"},
                                           Case{"C1Controls",
                                                "\xC2\x9B"
                                                "2J \xC2\x80\xC2\x9F",
                                                "\\xC2\\x9B"
                                                "2J \\xC2\\x80\\xC2\\x9F"},
                                           Case{"BesideTheC1Controls", "\xC2\xA0 \xC2\x7F \xC3\x80 \xC2",
                                                "\xC2\xA0 \xC2\\x7F \xC3\x80 \xC2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
