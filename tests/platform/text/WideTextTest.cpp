/*
 * Checks the wide-text helpers: whole-string comparison with and without case, in-place
 * upper-casing, and bounded copy and append.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/WideText.h"

namespace {

TEST(WideText, CompareIgnoringCaseMatchesWholeTextsOnly)
{
    EXPECT_EQ(lstrcmpiW(u"vibration", u"VIBRATION"), 0);
    EXPECT_EQ(lstrcmpiW(u"Vibration", u"vibration"), 0);
    EXPECT_NE(lstrcmpiW(u"vibration1", u"vibration"), 0);
    EXPECT_NE(lstrcmpiW(u"vibra", u"vibration"), 0);
    EXPECT_LT(lstrcmpW(u"A", u"a"), 0);
    EXPECT_EQ(lstrcmpW(u"", u""), 0);
}

TEST(WideText, UpperCaseMapsAsciiAndLatin1Letters)
{
    std::u16string text = u"-showErrors \u00e4\u00f7\u00ff1";
    CharUpperW(text.data());
    // The division sign has no upper case and stays, while ÿ maps to U+0178, outside Latin-1.
    EXPECT_EQ(text, u"-SHOWERRORS \u00c4\u00f7\u01781");
}

TEST(WideText, BoundedCopyAndAppendNeverOverrunAndAlwaysTerminate)
{
    WCHAR buffer[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    // A capacity of 6 holds five characters and the terminator, so the copy keeps abcde and
    // reports the shortfall.
    EXPECT_EQ(StringCchCopyW(buffer, 6, u"abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    EXPECT_EQ(StringCchCopyW(buffer, 6, u"ab"), S_OK);
    EXPECT_EQ(StringCchCatW(buffer, 6, u"cd"), S_OK);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
    // Only e fits after abcd, and the buffer stays terminated at length 5.
    EXPECT_EQ(StringCchCatW(buffer, 6, u"efg"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    EXPECT_EQ(lstrlenW(buffer), 5);

    char narrow[4];
    EXPECT_EQ(StringCchCopyA(narrow, sizeof narrow, "LLLPLSL"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(narrow, "LLL");
}

}  // namespace
