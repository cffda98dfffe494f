// Device addresses: 48 bits, written as 12 upper-case hex digits in the air and as
// "(XX:XX:XX:XX:XX:XX)" in address texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::radio {

inline constexpr std::uint64_t ADDRESS_MASK = 0xFFFFFFFFFFFFull;

std::string AddressFolderName(std::uint64_t address);
// Exactly 12 hex digits; upper case only when strict (the air's folder names).
std::optional<std::uint64_t> ParseAddressDigits(std::string_view text, bool strict);
std::u16string AddressText(std::uint64_t address);
// "(XX:XX:XX:XX:XX:XX)", letters in either case, the parentheses optional.
std::optional<std::uint64_t> ParseAddressText(std::u16string_view text);
// A stable address per program name and user, never zero.
std::uint64_t DefaultAddress(std::string_view programName, unsigned userId);

}  // namespace platform::radio
