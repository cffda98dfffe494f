// Reads what the stack needs of a service record's SDP byte stream: its service name, the
// RFCOMM channel of its protocol descriptor list and every UUID it holds. The stream is one data
// element sequence of attribute id / value pairs; nothing past its length is ever read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"

namespace platform::radio {

// A UUID in its 128-bit form, bytes in the stream's (big-endian) order; 16- and 32-bit UUIDs
// are widened into the Bluetooth base UUID.
using Uuid128 = std::array<std::uint8_t, 16>;
Uuid128 UuidFromGuid(const GUID& guid);

// At most this many sequences within each other, the record's own included.
inline constexpr int SDP_MAX_DEPTH = 32;

struct SdpRecordSummary {
    // Attribute 0x0100 when it is a text string, its bytes as they stand.
    std::optional<std::string> serviceName;
    std::optional<std::uint8_t> rfcommChannel;
    std::vector<Uuid128> uuids;

    bool Holds(const Uuid128& uuid) const;
};

// nullopt when the bytes are not one well-formed record.
std::optional<SdpRecordSummary> ReadSdpRecord(const std::uint8_t* data, std::size_t length);

}  // namespace platform::radio
