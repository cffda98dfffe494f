// The attribute ids and protocol UUIDs of SDP that a service record of this system holds.
#pragma once

#include <cstdint>

inline constexpr std::uint16_t ATTRIBUTE_SERVICE_CLASS_ID_LIST = 0x0001;
inline constexpr std::uint16_t ATTRIBUTE_PROTOCOL_DESCRIPTOR_LIST = 0x0004;
inline constexpr std::uint16_t ATTRIBUTE_SERVICE_NAME = 0x0100;

inline constexpr std::uint16_t L2CAP_PROTOCOL_UUID16 = 0x0100;
inline constexpr std::uint16_t RFCOMM_PROTOCOL_UUID16 = 0x0003;
