/*
 * Tests the text conversions. The ANSI code page goes through MultiByteToWideChar and
 * WideCharToMultiByte, including sizing and errors. UTF-8 goes through FromUtf8 and ToUtf8. The
 * parameterised table pairs byte strings with the text FromUtf8 must give, from overlong forms and
 * surrogates to the smallest and largest valid forms.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/Kernel.h"
#include "platform/text/CodePage.h"

namespace {

TEST(CodePage, AnsiToWideUsesWindows1252)
{
    const char text[] = "Milch \xE4\x80\x9F\x81";
    WCHAR wide[16];
    // A length of -1 converts and counts the terminating zero: 6 characters, 4 mapped bytes and
    // the zero make 11.
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 16), 11);
    EXPECT_EQ(std::u16string(wide), u"Milch \u00e4\u20ac\u0178\u0081");
}

TEST(CodePage, WideToAnsiRoundTripsEveryByteAndMarksTheRest)
{
    // Every nonzero byte must map to one UTF-16 unit and back to itself. The 2 counts the byte and
    // its terminator.
    for (int byte = 1; byte < 256; ++byte) {
        const char in[2] = {static_cast<char>(byte), 0};
        WCHAR wide[2];
        char back[2];
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, in, -1, wide, 2), 2);
        ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 2, nullptr, nullptr), 2);
        EXPECT_EQ(back[0], in[0]) << byte;
    }
    char out[4];
    BOOL usedDefault = FALSE;
    // A character outside the code page becomes '?' and sets usedDefault. The 3 counts '?', 'A'
    // and the zero.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u4e2dA", -1, out, 4, nullptr, &usedDefault), 3);
    EXPECT_STREQ(out, "?A");
    EXPECT_TRUE(usedDefault);
}

TEST(CodePage, SizesAndShortBuffers)
{
    // A null output of size 0 only reports the size needed. That is 4 with the zero that -1
    // includes, but 2 for an explicit length of 2, which carries no zero.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 2, nullptr, 0), 2);
    WCHAR small[2];
    // Two units cannot hold 4, so the call returns 0 with ERROR_INSUFFICIENT_BUFFER. A null input
    // gives ERROR_INVALID_PARAMETER instead.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, -1, small, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Utf8, RoundTripsAndReplacesBrokenSequences)
{
    const std::u16string text = u"Info \u00fcber \U0001F600";
    EXPECT_EQ(platform::FromUtf8(platform::ToUtf8(text)), text);
    EXPECT_EQ(platform::ToUtf8(u"\u00fc"), "\xC3\xBC");
    // A lead byte cut off at the end gives one U+FFFD, and an encoded surrogate gives one per
    // byte.
    EXPECT_EQ(platform::FromUtf8("a\xC3"), u"a\uFFFD");
    EXPECT_EQ(platform::FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");
}

struct Utf8Case {
    const char* what;
    std::string bytes;
    std::u16string text;
};

class Utf8Reading : public testing::TestWithParam<Utf8Case> {};

// Each byte of a refused sequence reads as U+FFFD, and the reading goes on after it.
TEST_P(Utf8Reading, RefusesWhatIsNoCharacterAndKeepsTheRest)
{
    EXPECT_EQ(platform::FromUtf8(GetParam().bytes), GetParam().text);
}

// In the first case the bytes after the refused three still come out as cd, so reading resumes
// after a refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Reading,
    testing::Values(Utf8Case{"OverlongZeroOfThreeBytes",
                             "ab\xE0\x80\x80"
                             "cd",
                             u"ab\uFFFD\uFFFD\uFFFDcd"},
                    Utf8Case{"OverlongSlashOfFourBytes", "\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"OverlongSlashOfTwoBytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    Utf8Case{"OverlongLastOfThreeBytes", "\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"OverlongLastOfFourBytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"FirstSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"LastSurrogate", "\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"AboveTheLastCharacter", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"LeadOfFiveBytes", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"SmallestOfTwoBytes", "\xC2\x80", u"\u0080"},
                    Utf8Case{"SmallestOfThreeBytes", "\xE0\xA0\x80", u"\u0800"},
                    Utf8Case{"SmallestOfFourBytes", "\xF0\x90\x80\x80", u"\U00010000"},
                    Utf8Case{"BesideTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000"},
                    Utf8Case{"LastCharacter", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
