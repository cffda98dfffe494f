#include "platform/text/LineEscape.h"

namespace platform {

std::string EscapedLine(std::string_view text)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(text.size());
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\') {
            line += "\\\\";
        } else if (ch == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            line += "\\x";
            line += kHex[byte >> 4];
            line += kHex[byte & 0x0F];
        } else {
            line += ch;
        }
    }
    return line;
}

}  // namespace platform
