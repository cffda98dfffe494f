/*
 * Checks the conversions between a 48-bit device address and its text forms: the twelve-digit
 * folder name and the bracketed, colon-separated display text. It also checks the parsers that
 * read these forms back and the default address derived per program and user.
 */
#include <gtest/gtest.h>

#include "platform/radio/DeviceAddress.h"

namespace {

using namespace platform::radio;

TEST(DeviceAddress, FolderNameAndTextForms)
{
    EXPECT_EQ(AddressFolderName(0x0012AB34CD56), "0012AB34CD56");
    EXPECT_EQ(AddressText(0x0012AB34CD56), u"(00:12:AB:34:CD:56)");
    // The second argument selects strict parsing. True accepts only uppercase digits, as folder
    // names are written, while false also takes lowercase.
    EXPECT_EQ(ParseAddressDigits("0012AB34CD56", true), 0x0012AB34CD56u);
    EXPECT_EQ(ParseAddressDigits("0012ab34cd56", false), 0x0012AB34CD56u);
}

// name becomes the generated test name, and an empty address means the text must be refused.
struct TextCase {
    const char* name;
    std::u16string text;
    std::optional<std::uint64_t> address;
};

class AddressTextParsing : public testing::TestWithParam<TextCase> {};

TEST_P(AddressTextParsing, Reads)
{
    EXPECT_EQ(ParseAddressText(GetParam().text), GetParam().address);
}

// Brackets are optional and hex case does not matter. Five bytes, dashes, a non-hex digit or empty
// text are refused.
INSTANTIATE_TEST_SUITE_P(Texts, AddressTextParsing,
                         testing::Values(TextCase{"Bracketed", u"(00:12:AB:34:CD:56)", 0x0012AB34CD56},
                                         TextCase{"BareLowerCase", u"00:12:ab:34:cd:56", 0x0012AB34CD56},
                                         TextCase{"Highest", u"(FF:FF:FF:FF:FF:FF)", 0xFFFFFFFFFFFF},
                                         TextCase{"FiveBytes", u"(00:12:AB:34:CD)", std::nullopt},
                                         TextCase{"Dashes", u"(00-12-AB-34-CD-56)", std::nullopt},
                                         TextCase{"NotHex", u"(00:12:AB:34:CD:5G)", std::nullopt},
                                         TextCase{"Empty", u"", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceAddress, FolderNamesAreStrict)
{
    // Strict parsing rejects lowercase, eleven or thirteen digits, and names such as "lock" or
    // ".tmp-1-2" that are not twelve hex digits.
    for (const char* name : {"0012ab34cd56", "0012AB34CD5", "0012AB34CD567", "lock", ".tmp-1-2"}) {
        EXPECT_FALSE(ParseAddressDigits(name, true)) << name;
    }
}

TEST(DeviceAddress, DefaultIsStablePerProgramAndUser)
{
    EXPECT_EQ(DefaultAddress("Quorrinhand", 1000), DefaultAddress("Quorrinhand", 1000));
    EXPECT_NE(DefaultAddress("Quorrinhand", 1000), DefaultAddress("Quorrindesk", 1000));
    EXPECT_NE(DefaultAddress("Quorrinhand", 1000), DefaultAddress("Quorrinhand", 1001));
    // Besides being stable for equal inputs and differing per program and per user, the default
    // must have no bits outside ADDRESS_MASK.
    EXPECT_EQ(DefaultAddress("Quorrinhand", 1000) & ~ADDRESS_MASK, 0u);
}

}  // namespace
