/*
 * Shows an SDP byte stream in a message box, either as raw hex bytes or as an indented tree of
 * data elements. Both are built in one malloc text of DUMP_TEXT_CHARS wide characters. Each append
 * reports whether the text still had room, and the walkers stop at the first append that fails, so
 * an overlong dump ends cut short. DumpSdpElements reads a header byte, sizes its body with
 * BodySize, recurses one level deeper into SEQ8 bodies and prints the other listed kinds through
 * AppendLeaf. Headers it does not list are skipped one byte at a time.
 */
#include <cstdlib>

#include "Quorrinhand/ServiceRegistration.h"
#include "platform/framework/MessageBox.h"
#include "platform/sdp/SdpAssignedNumbers.h"
#include "platform/sdp/SdpDataElement.h"
#include "platform/text/Format.h"
#include "platform/text/WideText.h"

namespace {

// The longest formatted piece, terminator included; StringCchPrintfW cuts anything longer at 255
// characters.
constexpr std::size_t LINE_CHARS = 256;
using platform::sdp::HEADER_SEQ8;
using platform::sdp::HEADER_STR8;
using platform::sdp::HEADER_UINT16;
using platform::sdp::HEADER_UINT8;
using platform::sdp::HEADER_UUID128;
using platform::sdp::HEADER_UUID16;

// False once the text is full: what did not fit is cut.
bool Append(LPWSTR text, LPCWSTR piece)
{
    return SUCCEEDED(StringCchCatW(text, CServiceRegistration::DUMP_TEXT_CHARS, piece));
}

template <typename... Args>
bool AppendFormatted(LPWSTR text, LPCWSTR format, Args... args)
{
    WCHAR line[LINE_CHARS];
    StringCchPrintfW(line, LINE_CHARS, format, args...);
    return Append(text, line);
}

LPWSTR NewText()
{
    auto* text = static_cast<LPWSTR>(std::malloc(CServiceRegistration::DUMP_TEXT_CHARS * sizeof(WCHAR)));
    if (text != nullptr) {
        text[0] = 0;
    }
    return text;
}

void ShowAndFree(LPWSTR text)
{
    MessageBoxW(nullptr, text, u"", MB_OK);
    std::free(text);
}

// The bytes that follow the header, or 0 for a header that is not listed.
ULONG BodySize(BYTE header, const BYTE* body, ULONG available)
{
    switch (header) {
    case HEADER_UINT8:
        return 1;
    case HEADER_UINT16:
    case HEADER_UUID16:
        return 2;
    case HEADER_UUID128:
        return 16;
    case HEADER_STR8:
    case HEADER_SEQ8:
        // STR8 and SEQ8 bodies are a length byte followed by that many bytes; SEQ8 with length 5
        // has size 6. With no byte left after the header, size 1 exceeds the 0 available and the
        // walker stops.
        return available == 0 ? 1 : 1 + ULONG{body[0]};
    default:
        return 0;
    }
}

USHORT Uint16At(const BYTE* data)
{
    // SDP numbers are big-endian: the bytes 0x01 0x00 read as 0x0100.
    return static_cast<USHORT>(data[0] << 8 | data[1]);
}

LPCWSTR Uint16Note(USHORT value, int level)
{
    // Attribute IDs stand at level 1, inside the record's outer sequence. Elsewhere the same
    // values are ordinary numbers and get no note.
    if (level != 1) {
        return u"";
    }
    return value == ATTRIBUTE_SERVICE_CLASS_ID_LIST      ? u" (ClassIDList)"
           : value == ATTRIBUTE_PROTOCOL_DESCRIPTOR_LIST ? u" (ProtocolDescList)"
                                                         : u"";
}

LPCWSTR Uuid16Note(USHORT value)
{
    return value == RFCOMM_PROTOCOL_UUID16 ? u" (RFCOMM)" : value == L2CAP_PROTOCOL_UUID16 ? u" (L2CAP)" : u"";
}

bool AppendUuid128(LPWSTR text, const BYTE* body)
{
    bool room = Append(text, u"UUID128: ");
    for (int i = 0; room && i < 16; ++i) {
        room = AppendFormatted(text, u"%02X ", body[i]);
    }
    return room && Append(text, u"\n");
}

// Bytes of 0x80 and above become U+FF80 to U+FFFF, widened as signed 8-bit numbers.
bool AppendString(LPWSTR text, const BYTE* body)
{
    bool room = Append(text, u"STR8: \"");
    // Starts at 1 because body[0] is the length byte; the characters follow it.
    for (ULONG i = 1; room && i <= body[0]; ++i) {
        room = AppendFormatted(text, u"%c", static_cast<int>(static_cast<signed char>(body[i])));
    }
    return room && Append(text, u"\"\n");
}

// The text of one element other than a sequence; false once the text is full.
bool AppendLeaf(LPWSTR text, BYTE header, const BYTE* body, int level)
{
    switch (header) {
    case HEADER_UINT8:
        return AppendFormatted(text, u"UINT8: %02Xhex\n", body[0]);
    case HEADER_UINT16:
        return AppendFormatted(text, u"UINT16: %04Xhex%s\n", Uint16At(body), Uint16Note(Uint16At(body), level));
    case HEADER_UUID16:
        return AppendFormatted(text, u"UUID16: %04Xhex%s\n", Uint16At(body), Uuid16Note(Uint16At(body)));
    case HEADER_UUID128:
        return AppendUuid128(text, body);
    default:
        return AppendString(text, body);
    }
}

}  // namespace

void CServiceRegistration::DumpHex(const BYTE* data, LONG count)
{
    LPWSTR text = NewText();
    if (text == nullptr) {
        return;
    }
    bool room = AppendFormatted(text, u"Size: %d\n", count);
    for (LONG i = 0; room && i < count; ++i) {
        room = AppendFormatted(text, u"%02X ", data[i]);
        // Breaks after indexes 8, 16, 24 and so on, so the first line holds nine bytes and later
        // lines eight.
        if (room && i > 0 && i % 8 == 0) {
            room = Append(text, u"\n");
        }
    }
    ShowAndFree(text);
}

void CServiceRegistration::DumpSdpStream(const BYTE* data, ULONG length)
{
    LPWSTR text = NewText();
    if (text == nullptr) {
        return;
    }
    DumpSdpElements(text, data, length, 0);
    ShowAndFree(text);
}

// An element whose data would reach past the end of its block is left out, and with it the
// rest of the block, which all belongs to that element.
void CServiceRegistration::DumpSdpElements(LPWSTR text, const BYTE* data, ULONG length, int level)
{
    ULONG cursor = 0;
    while (cursor < length) {
        const BYTE header = data[cursor++];
        const BYTE* body = data + cursor;
        const ULONG available = length - cursor;
        const ULONG size = BodySize(header, body, available);
        // An unlisted header has size 0, so only its one byte is skipped and the next byte is read
        // as a header.
        if (size == 0) {
            continue;
        }
        if (size > available) {
            return;
        }
        AppendIndent(text, level);
        if (header == HEADER_SEQ8) {
            if (!Append(text, u"SEQ8\n")) {
                return;
            }
            // The body begins with the length byte, so the children start one byte later and span
            // size - 1 bytes.
            DumpSdpElements(text, body + 1, size - 1, level + 1);
        } else if (!AppendLeaf(text, header, body, level)) {
            return;
        }
        cursor += size;
    }
}

void CServiceRegistration::AppendIndent(LPWSTR text, int level)
{
    // Results are ignored here; once the text is full, the next append in the walker fails and
    // stops it.
    for (int i = 0; i < level; ++i) {
        Append(text, u"  ");
    }
}
