/*
 * Checks that StringCchPrintfW renders the printf conversions the platform relies on, widths and
 * flags included, and that it cuts its output to the given capacity. Formatted prints into a
 * 256-unit buffer and returns the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Format.h"
#include "platform/text/WideText.h"

namespace {

std::u16string Formatted(const char16_t* format, auto... args)
{
    WCHAR buffer[256];
    StringCchPrintfW(buffer, 256, format, args...);
    return buffer;
}

TEST(Format, ConversionsOfThePlatform)
{
    EXPECT_EQ(Formatted(u"error code %d", 10022), u"error code 10022");
    EXPECT_EQ(Formatted(u"%d", -5), u"-5");
    EXPECT_EQ(Formatted(u"%02X ", 0x0A), u"0A ");
    EXPECT_EQ(Formatted(u"%04Xhex", 0x100), u"0100hex");
    EXPECT_EQ(Formatted(u"%lXhex", static_cast<HRESULT>(0x80004005)), u"80004005hex");
    EXPECT_EQ(Formatted(u"%Xhex", 0x1F), u"1Fhex");
    EXPECT_EQ(Formatted(u"File %s was not found", u"/tmp/b"), u"File /tmp/b was not found");
    EXPECT_EQ(Formatted(u"%hs|%c|%%", "ansi", u'Z'), u"ansi|Z|%");
    EXPECT_EQ(Formatted(u"[%5d][%-3d][%05d]", 42, 7, -42), u"[   42][7  ][-0042]");
    EXPECT_EQ(Formatted(u"%u %x", 4000000000u, 255u), u"4000000000 ff");
}

TEST(Format, NeverWritesPastTheBuffer)
{
    WCHAR buffer[8];
    for (WCHAR& ch : buffer) {
        ch = u'#';
    }
    // A capacity of 5 holds four characters and the terminator, so the text is cut to "long" and
    // the call reports the shortfall.
    EXPECT_EQ(StringCchPrintfW(buffer, 5, u"%s and more", u"long text"), STRSAFE_E_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::u16string(buffer), u"long");
    // buffer[5] keeps its '#', so nothing is written past the capacity.
    EXPECT_EQ(buffer[5], u'#');
    EXPECT_EQ(StringCchPrintfW(buffer, 0, u"x"), STRSAFE_E_INVALID_PARAMETER);
}

}  // namespace
