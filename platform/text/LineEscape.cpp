/*
 * Escapes text byte by byte in one pass; backslash and line break are tested before the control
 * range so they keep their short forms.
 */
#include "platform/text/LineEscape.h"

namespace platform {

namespace {

// The second byte of a C1 control character (U+0080 to U+009F) after its first, 0xC2.
bool IsC1Second(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F;
}

void AppendHex(std::string& line, unsigned char byte)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    line += "\\x";
    line += kHex[byte >> 4];
    line += kHex[byte & 0x0F];
}

}  // namespace

std::string EscapedLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\') {
            line += "\\\\";
        } else if (ch == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendHex(line, byte);
        } else if (byte == 0xC2 && i + 1 < text.size() && IsC1Second(static_cast<unsigned char>(text[i + 1]))) {
            AppendHex(line, byte);
            AppendHex(line, static_cast<unsigned char>(text[++i]));
        } else {
            line += ch;
        }
    }
    return line;
}

}  // namespace platform
