/*
 * Converts 48-bit device addresses between integers and two texts: 12 upper-case hex digits for
 * folder names, and u16 "(XX:XX:XX:XX:XX:XX)" texts. It also derives a default address from the
 * program and user. Byte 0 of the text is the address's most significant byte. Each parser shifts
 * the value left by 4 bits for every digit it accepts.
 */
#include "platform/radio/DeviceAddress.h"

namespace platform::radio {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// Takes char32_t so that both char and char16_t callers fit. When upperOnly is set, a to f are
// rejected.
std::optional<unsigned> HexValue(char32_t ch, bool upperOnly)
{
    if (ch >= '0' && ch <= '9') {
        return static_cast<unsigned>(ch - '0');
    }
    if (ch >= 'A' && ch <= 'F') {
        return static_cast<unsigned>(ch - 'A' + 10);
    }
    if (!upperOnly && ch >= 'a' && ch <= 'f') {
        return static_cast<unsigned>(ch - 'a' + 10);
    }
    return std::nullopt;
}

// Index 0 shifts by 40 and index 5 by 0. For 0x0123456789AB, index 0 gives 0x01 and index 5 gives
// 0xAB. Bits above 47 are never read.
std::uint8_t ByteOf(std::uint64_t address, int index)
{
    return static_cast<std::uint8_t>(address >> (8 * (5 - index)));
}

}  // namespace

// For example, 0x0123456789AB gives "0123456789AB", with leading zeros kept.
std::string AddressFolderName(std::uint64_t address)
{
    std::string name;
    for (int index = 0; index < 6; ++index) {
        name += HEX_DIGITS[ByteOf(address, index) >> 4];
        name += HEX_DIGITS[ByteOf(address, index) & 0xF];
    }
    return name;
}

std::optional<std::uint64_t> ParseAddressDigits(std::string_view text, bool strict)
{
    // Checking the length first means at most 48 bits are ever shifted in, so the value cannot
    // overflow.
    if (text.size() != 12) {
        return std::nullopt;
    }
    std::uint64_t address = 0;
    for (const char ch : text) {
        const auto digit = HexValue(static_cast<unsigned char>(ch), strict);
        if (!digit) {
            return std::nullopt;
        }
        address = address << 4 | *digit;
    }
    return address;
}

std::u16string AddressText(std::uint64_t address)
{
    std::u16string text = u"(";
    for (int index = 0; index < 6; ++index) {
        if (index > 0) {
            text += u':';
        }
        text += static_cast<char16_t>(HEX_DIGITS[ByteOf(address, index) >> 4]);
        text += static_cast<char16_t>(HEX_DIGITS[ByteOf(address, index) & 0xF]);
    }
    return text + u")";
}

std::optional<std::uint64_t> ParseAddressText(std::u16string_view text)
{
    // The parentheses are stripped only when both are present around 17 characters. A text with
    // only one of them fails the length check.
    if (text.size() == 19 && text.front() == u'(' && text.back() == u')') {
        text = text.substr(1, 17);
    }
    if (text.size() != 17) {
        return std::nullopt;
    }
    std::uint64_t address = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        // The colons sit at positions 2, 5, 8, 11 and 14 of the 17 characters. The other twelve
        // positions must be hex digits.
        if (position % 3 == 2) {
            if (text[position] != u':') {
                return std::nullopt;
            }
            continue;
        }
        const auto digit = HexValue(text[position], false);
        if (!digit) {
            return std::nullopt;
        }
        address = address << 4 | *digit;
    }
    return address;
}

std::uint64_t DefaultAddress(std::string_view programName, unsigned userId)
{
    // FNV-1a over "<program>:<uid>", folded into 48 bits.
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const std::string key = std::string(programName) + ":" + std::to_string(userId);
    for (const char ch : key) {
        hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
    }
    // Folds the top 16 bits into the low ones and keeps 48 bits. Zero becomes 1, because the radio
    // treats address 0 as "none chosen".
    const std::uint64_t address = (hash ^ (hash >> 48)) & ADDRESS_MASK;
    return address != 0 ? address : 1;
}

}  // namespace platform::radio
