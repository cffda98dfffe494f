// The SDP byte streams that the tests hand to the stack or compare with what it holds, written
// out by hand. The vibration service's record as the handheld registers it: service class
// {22C10156-35EF-44DB-8285-DED45FBC8D1A}, L2CAP and RFCOMM with the channel, and the service
// name; one-byte length descriptors. With the name "vibration" it is 55 bytes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quorrin::test {

using Bytes = std::vector<std::uint8_t>;

// "35 0C 1A" -> {0x35, 0x0C, 0x1A}
inline Bytes Hex(const std::string& text)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        bytes.push_back(static_cast<std::uint8_t>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return bytes;
}

inline Bytes VibrationRecord(std::uint8_t channel, const std::string& name = "vibration")
{
    Bytes record =
        Hex("35 00 "
            "09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
            "09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 ");
    record.push_back(channel);
    const Bytes nameHeader = Hex("09 01 00 25 ");
    record.insert(record.end(), nameHeader.begin(), nameHeader.end());
    record.push_back(static_cast<std::uint8_t>(name.size()));
    record.insert(record.end(), name.begin(), name.end());
    record[1] = static_cast<std::uint8_t>(record.size() - 2);
    return record;
}

// The channel in a record as VibrationRecord builds it (the handheld publishes no other); none
// for a stream of another length.
inline std::optional<int> VibrationRecordChannel(const std::string& stream)
{
    constexpr std::size_t kChannelAt = 40;
    if (stream.size() != VibrationRecord(0).size()) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(stream[kChannelAt]);
}

// An SDP record with L2CAP in its protocol descriptor list, the RFCOMM channel when given and
// the service name when given; names of any length.
Bytes ServiceRecord(const std::optional<std::string>& name, std::optional<std::uint8_t> channel);

}  // namespace quorrin::test
