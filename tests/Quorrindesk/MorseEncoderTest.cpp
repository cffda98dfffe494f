/*
 * Checks EncodeMorse. Each letter A to Z becomes its Morse code, written in S and L, followed by
 * the letter gap P. A space becomes W, and any other UTF-16 unit becomes the code of X. A pattern
 * never passes 255 symbols and keeps only the characters that fit whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "Quorrindesk/MorseEncoder.h"

namespace {

using quorrindesk::EncodeMorse;

// Encodes into a buffer prefilled with '?', so the returned pattern holds only what EncodeMorse
// wrote before its terminator. It also checks that the pattern leaves room in the buffer for that
// zero.
std::u16string Encoded(const std::u16string& text)
{
    WCHAR output[PATTERN_BUFFER_SIZE];
    std::fill(std::begin(output), std::end(output), u'?');
    EncodeMorse(text.c_str(), output);
    const std::u16string pattern(output);
    EXPECT_LE(pattern.size(), PATTERN_BUFFER_SIZE - 1);
    return pattern;
}

std::u16string Repeated(const std::u16string& part, int times)
{
    std::u16string text;
    for (int i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

struct LetterCode {
    char16_t letter;
    const char16_t* code;
};

// Names each instance by its letter in gtest output instead of a byte dump.
void PrintTo(const LetterCode& row, std::ostream* out)
{
    *out << static_cast<char>(row.letter);
}

class MorseLetter : public testing::TestWithParam<LetterCode> {};

TEST_P(MorseLetter, IsItsCodeAndALetterGap)
{
    const LetterCode& row = GetParam();
    EXPECT_EQ(Encoded(std::u16string(1, row.letter)), std::u16string(row.code) + u"P");
}

// The codes are those of International Morse, with S for a dot and L for a dash. Each expected
// pattern adds one P after the code.
INSTANTIATE_TEST_SUITE_P(AtoZ, MorseLetter,
                         testing::Values(LetterCode{u'A', u"SL"}, LetterCode{u'B', u"LSSS"}, LetterCode{u'C', u"LSLS"},
                                         LetterCode{u'D', u"LSS"}, LetterCode{u'E', u"S"}, LetterCode{u'F', u"SSLS"},
                                         LetterCode{u'G', u"LLS"}, LetterCode{u'H', u"SSSS"}, LetterCode{u'I', u"SS"},
                                         LetterCode{u'J', u"SLLL"}, LetterCode{u'K', u"LSL"}, LetterCode{u'L', u"SLSS"},
                                         LetterCode{u'M', u"LL"}, LetterCode{u'N', u"LS"}, LetterCode{u'O', u"LLL"},
                                         LetterCode{u'P', u"SLLS"}, LetterCode{u'Q', u"LLSL"}, LetterCode{u'R', u"SLS"},
                                         LetterCode{u'S', u"SSS"}, LetterCode{u'T', u"L"}, LetterCode{u'U', u"SSL"},
                                         LetterCode{u'V', u"SSSL"}, LetterCode{u'W', u"SLL"}, LetterCode{u'X', u"LSSL"},
                                         LetterCode{u'Y', u"LSLL"}, LetterCode{u'Z', u"LLSS"}),
                         [](const testing::TestParamInfo<LetterCode>& info) {
                             // Test names must be identifiers, so the ASCII letter itself serves
                             // as the name.
                             return std::string(1, static_cast<char>(info.param.letter));
                         });

struct TextCase {
    const char* name;
    std::u16string text;
    std::u16string pattern;
};

void PrintTo(const TextCase& row, std::ostream* out)
{
    *out << row.name;
}

class MorseText : public testing::TestWithParam<TextCase> {};

TEST_P(MorseText, GivesItsPattern)
{
    EXPECT_EQ(Encoded(GetParam().text), GetParam().pattern);
}

// Lower-case letters, digits, punctuation, a tab, letters outside A to Z and each half of a
// surrogate pair all encode as X (LSSLP). A space is a bare W with no P after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, MorseText,
    testing::Values(TextCase{"OK", u"OK", u"LLLPLSLP"}, TextCase{"WordGapAloneBetweenWords", u"A B", u"SLPWLSSSP"},
                    TextCase{"SOS", u"SOS", u"SSSPLLLPSSSP"}, TextCase{"Digit", u"7", u"LSSLP"},
                    TextCase{"EveryDigitIsX", u"0123456789", Repeated(u"LSSLP", 10)},
                    TextCase{"PunctuationIsX", u",%", u"LSSLPLSSLP"}, TextCase{"LowerCaseIsX", u"ok", u"LSSLPLSSLP"},
                    TextCase{"TwoSpaces", u"  ", u"WW"}, TextCase{"LeadingSpace", u" E", u"WSP"},
                    TextCase{"TabIsNoSpace", u"\t", u"LSSLP"}, TextCase{"Empty", u"", u""},
                    TextCase{"LetterBeyondAtoZ", u"\u00c4", u"LSSLP"},
                    TextCase{"EachHalfOfASurrogatePair", u"\U0001F600", u"LSSLPLSSLP"},
                    TextCase{"FiftyOneWidestCharactersFit", Repeated(u"\u00c4", 51), Repeated(u"LSSLP", 51)},
                    TextCase{"FiftyOneLettersFit", Repeated(u"Y", 51), Repeated(u"LSLLP", 51)}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST(MorseEncoder, LongTextKeepsTheCharactersThatFitWhole)
{
    // 50 X codes take 250 symbols; O (4) still fits, K (4) would need 258, and the space after it
    // is not written although one symbol would still fit.
    EXPECT_EQ(Encoded(Repeated(u"7", 50) + u"OK E"), Repeated(u"LSSLP", 50) + u"LLLP");
    // With 52 digits, 51 X codes fill exactly 255 symbols; a 52nd code would need 260, so it is
    // dropped.
    EXPECT_EQ(Encoded(Repeated(u"7", 52)), Repeated(u"LSSLP", 51));
    // A space costs one symbol, so 300 spaces stop at 255 W.
    EXPECT_EQ(Encoded(Repeated(u" ", 300)), Repeated(u"W", 255));
}

TEST(MorseEncoder, OutputIsZeroTerminatedRightAfterThePattern)
{
    WCHAR output[PATTERN_BUFFER_SIZE];
    std::fill(std::begin(output), std::end(output), u'?');
    EncodeMorse(u"E", output);
    // "E" encodes to "SP", so the terminator lands at index 2.
    EXPECT_EQ(output[2], 0);
    EncodeMorse(Repeated(u"7", 60).c_str(), output);
    // 60 digits give 51 whole codes, 255 symbols, so the zero sits at index 255 and the buffer
    // needs at least 256 slots.
    EXPECT_EQ(output[255], 0);
}

}  // namespace
