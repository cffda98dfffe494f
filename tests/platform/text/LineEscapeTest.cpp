#include <gtest/gtest.h>

#include <string>

#include "platform/text/LineEscape.h"

namespace {

struct Case {
    std::string text;
    std::string line;
};

class LineEscape : public ::testing::TestWithParam<Case> {};

TEST_P(LineEscape, WritesWhatCouldEndTheLineOrDriveTheTerminalAsText)
{
    EXPECT_EQ(platform::EscapedLine(GetParam().text), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, LineEscape,
    ::testing::Values(
        Case{"", ""},
        Case{"File /tmp/barcodes.txt was not found", "File /tmp/barcodes.txt was not found"},
        Case{"Info \xC3\xBC" "ber Quorrindesk... ~ \x80\xFF", "Info \xC3\xBC" "ber Quorrindesk... ~ \x80\xFF"},
        Case{"first\nsecond\n", "first\\nsecond\\n"},
        Case{"C:\\new\\n", "C:\\\\new\\\\n"},
        Case{"\\x1B", "\\\\x1B"},
        Case{"\x1b[2J\a\r\t", "\\x1B[2J\\x07\\x0D\\x09"},
        Case{std::string("a\0b", 3), "a\\x00b"},
        Case{"\x1f\x20\x7e\x7f", "\\x1F ~\\x7F"}));

}  // namespace
