// The data element representation of SDP: a header byte, (type descriptor << 3) | size index,
// then the value; for size indices 5 to 7 a length of 1, 2 or 4 bytes stands before the value.
#pragma once

#include <cstdint>

namespace platform::sdp {

inline constexpr std::uint8_t TYPE_DESCRIPTOR_UINT = 1;
inline constexpr std::uint8_t TYPE_DESCRIPTOR_UUID = 3;
inline constexpr std::uint8_t TYPE_DESCRIPTOR_TEXT = 4;
inline constexpr std::uint8_t TYPE_DESCRIPTOR_SEQUENCE = 6;

inline constexpr std::uint8_t SIZE_INDEX_1 = 0;
inline constexpr std::uint8_t SIZE_INDEX_2 = 1;
inline constexpr std::uint8_t SIZE_INDEX_4 = 2;
inline constexpr std::uint8_t SIZE_INDEX_16 = 4;
inline constexpr std::uint8_t SIZE_INDEX_LENGTH8 = 5;
inline constexpr std::uint8_t SIZE_INDEX_LENGTH16 = 6;
inline constexpr std::uint8_t SIZE_INDEX_LENGTH32 = 7;

constexpr std::uint8_t ElementHeader(std::uint8_t typeDescriptor, std::uint8_t sizeIndex)
{
    return static_cast<std::uint8_t>(typeDescriptor << 3 | sizeIndex);
}

inline constexpr std::uint8_t HEADER_UINT8 = ElementHeader(TYPE_DESCRIPTOR_UINT, SIZE_INDEX_1);
inline constexpr std::uint8_t HEADER_UINT16 = ElementHeader(TYPE_DESCRIPTOR_UINT, SIZE_INDEX_2);
inline constexpr std::uint8_t HEADER_UUID16 = ElementHeader(TYPE_DESCRIPTOR_UUID, SIZE_INDEX_2);
inline constexpr std::uint8_t HEADER_UUID128 = ElementHeader(TYPE_DESCRIPTOR_UUID, SIZE_INDEX_16);
inline constexpr std::uint8_t HEADER_STR8 = ElementHeader(TYPE_DESCRIPTOR_TEXT, SIZE_INDEX_LENGTH8);
inline constexpr std::uint8_t HEADER_SEQ8 = ElementHeader(TYPE_DESCRIPTOR_SEQUENCE, SIZE_INDEX_LENGTH8);

}  // namespace platform::sdp
