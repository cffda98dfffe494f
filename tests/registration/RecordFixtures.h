// Byte streams of the vibration service record, written out by hand.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"

namespace fixtures {

// "35 0C 1A" -> {0x35, 0x0C, 0x1A}
inline std::vector<BYTE> Hex(const std::string& text)
{
    std::vector<BYTE> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 3) {
        bytes.push_back(static_cast<BYTE>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
    }
    return bytes;
}

// The whole record for one RFCOMM channel, with one-byte length descriptors: 55 bytes.
inline std::vector<BYTE> VibrationRecord(BYTE channel)
{
    std::vector<BYTE> stream = Hex(
        "35 35 "
        "09 00 01 35 11 1C 22 C1 01 56 35 EF 44 DB 82 85 DE D4 5F BC 8D 1A "
        "09 00 04 35 0C 35 03 19 01 00 35 05 19 00 03 08 ");
    stream.push_back(channel);
    const std::vector<BYTE> name = Hex("09 01 00 25 09 76 69 62 72 61 74 69 6F 6E ");
    stream.insert(stream.end(), name.begin(), name.end());
    return stream;
}

}  // namespace fixtures
