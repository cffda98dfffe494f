// Service record streams that the tests hand to the stack.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/GoldenRecord.h"

namespace quorrin::test {

inline void AppendText(Bytes& record, const std::string& text)
{
    for (const char ch : text) {
        record.push_back(static_cast<std::uint8_t>(ch));
    }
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
