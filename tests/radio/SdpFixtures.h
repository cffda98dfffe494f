// Service record streams that the tests hand to the stack.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorrin::test {

using Bytes = std::vector<std::uint8_t>;

inline void AppendText(Bytes& record, const std::string& text)
{
    for (const char ch : text) {
        record.push_back(static_cast<std::uint8_t>(ch));
    }
}

// The vibration service's record: service class {22C10156-35EF-44DB-8285-DED45FBC8D1A}, L2CAP
// and RFCOMM with the channel, service name "vibration". 55 bytes.
inline Bytes VibrationRecord(std::uint8_t channel, const std::string& name = "vibration")
{
    Bytes record = {0x35, 0x00, 0x09, 0x00, 0x01, 0x35, 0x11, 0x1C, 0x22, 0xC1, 0x01, 0x56, 0x35, 0xEF,
                    0x44, 0xDB, 0x82, 0x85, 0xDE, 0xD4, 0x5F, 0xBC, 0x8D, 0x1A, 0x09, 0x00, 0x04, 0x35,
                    0x0C, 0x35, 0x03, 0x19, 0x01, 0x00, 0x35, 0x05, 0x19, 0x00, 0x03, 0x08, channel,
                    0x09, 0x01, 0x00, 0x25, static_cast<std::uint8_t>(name.size())};
    AppendText(record, name);
    record[1] = static_cast<std::uint8_t>(record.size() - 2);
    return record;
}

// A record that holds L2CAP but no RFCOMM channel, named as given.
inline Bytes RecordWithoutChannel(const std::string& name)
{
    Bytes record = {0x35, 0x00, 0x09, 0x00, 0x04, 0x35, 0x05, 0x35, 0x03, 0x19, 0x01, 0x00,
                    0x09, 0x01, 0x00, 0x25, static_cast<std::uint8_t>(name.size())};
    AppendText(record, name);
    record[1] = static_cast<std::uint8_t>(record.size() - 2);
    return record;
}

}  // namespace quorrin::test
