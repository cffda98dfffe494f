/*
 * Decodes a terminal's byte stream into keys: Feed appends to pending_ and Decode takes complete
 * units from its front, leaving a partial escape sequence or UTF-8 character for the next Feed. A
 * lone escape cannot be told from the start of a sequence, so it stays pending until the caller,
 * after WaitsAfterEscape and its own wait, calls Flush.
 */
#include "platform/ui/KeyDecoder.h"

#include <string>

namespace {

using Kind = platform::TerminalKey::Kind;

struct Sequence {
    std::string_view bytes;
    Kind kind;
};

const Sequence kSequences[] = {
    {"\x1bOP", Kind::F1},    {"\x1b[11~", Kind::F1},    {"\x1bOQ", Kind::F2},      {"\x1b[12~", Kind::F2},
    {"\x1b[21~", Kind::F10}, {"\x1b[A", Kind::Up},      {"\x1bOA", Kind::Up},      {"\x1b[B", Kind::Down},
    {"\x1bOB", Kind::Down},  {"\x1b[C", Kind::Right},   {"\x1bOC", Kind::Right},   {"\x1b[D", Kind::Left},
    {"\x1bOD", Kind::Left},  {"\x1b[H", Kind::Home},    {"\x1bOH", Kind::Home},    {"\x1b[1~", Kind::Home},
    {"\x1b[7~", Kind::Home}, {"\x1b[F", Kind::End},     {"\x1bOF", Kind::End},     {"\x1b[4~", Kind::End},
    {"\x1b[8~", Kind::End},  {"\x1b[3~", Kind::Delete}, {"\x1b[Z", Kind::BackTab}, {"\x1b ", Kind::AltSpace},
};

// The length of a complete escape sequence at the start, 0 while it is incomplete: CSI and
// SS3 sequences, Alt with a printable key (two bytes), else the escape alone.
std::size_t SequenceLength(std::string_view bytes)
{
    if (bytes.size() < 2) {
        return 0;
    }
    if (bytes[1] == 'O') {
        return bytes.size() >= 3 ? 3 : 0;
    }
    if (bytes[1] != '[') {
        // Escape then a printable byte is Alt with that key; escape then a control byte, say
        // another escape, yields the escape alone and the next byte is decoded by itself.
        return bytes[1] >= 0x20 && bytes[1] < 0x7F ? 2 : 1;
    }
    // A CSI sequence ends at its first byte in 0x40 to 0x7E: "\x1b[3~" ends at the tilde with
    // length 4, while "\x1b[3" waits for more.
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] >= 0x40 && bytes[i] <= 0x7E) {
            return i + 1;
        }
    }
    return 0;
}

std::size_t Utf8Length(unsigned char lead)
{
    // Zero for continuation bytes 0x80 to 0xBF and for leads from 0xF8; 0xE2 gives 3.
    return lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
}

}  // namespace

namespace platform {

std::vector<TerminalKey> KeyDecoder::Feed(std::string_view bytes)
{
    pending_.append(bytes);
    std::vector<TerminalKey> keys;
    Decode(keys);
    return keys;
}

std::vector<TerminalKey> KeyDecoder::Flush()
{
    std::vector<TerminalKey> keys;
    if (WaitsAfterEscape()) {
        keys.push_back({Kind::Escape});
        pending_.clear();
    }
    return keys;
}

void KeyDecoder::Decode(std::vector<TerminalKey>& keys)
{
    while (!pending_.empty()) {
        const bool complete = pending_[0] == '\x1b' ? DecodeEscape(keys) : DecodeCharacter(keys);
        if (!complete) {
            return;
        }
    }
}

bool KeyDecoder::DecodeEscape(std::vector<TerminalKey>& keys)
{
    const std::size_t length = SequenceLength(pending_);
    if (length == 0) {
        return false;
    }
    if (length == 1) {
        keys.push_back({Kind::Escape});
        pending_.erase(0, 1);
        return true;
    }
    const std::string_view sequence = std::string_view(pending_).substr(0, length);
    for (const Sequence& known : kSequences) {
        if (known.bytes == sequence) {
            keys.push_back({known.kind});
            break;
        }
    }
    // A complete sequence that is not in the table is consumed without a key, so unknown keys do
    // not turn into text.
    pending_.erase(0, length);
    return true;
}

bool KeyDecoder::DecodeCharacter(std::vector<TerminalKey>& keys)
{
    const auto lead = static_cast<unsigned char>(pending_[0]);
    const std::size_t length = Utf8Length(lead);
    if (length > pending_.size()) {
        return false;
    }
    if (length == 0) {
        pending_.erase(0, 1);
        keys.push_back({Kind::Character, U'\uFFFD'});
        return true;
    }
    if (length == 1) {
        pending_.erase(0, 1);
        // CR and LF are both Enter; other control bytes below 0x20 give no key.
        if (lead == '\r' || lead == '\n') {
            keys.push_back({Kind::Enter});
        } else if (lead == '\t') {
            keys.push_back({Kind::Tab});
        } else if (lead == 0x7F || lead == 0x08) {
            keys.push_back({Kind::Backspace});
        } else if (lead >= 0x20) {
            keys.push_back({Kind::Character, static_cast<char32_t>(lead)});
        }
        return true;
    }
    // 0xFF >> (length + 1) keeps the lead's payload bits: 0x1F, 0x0F or 0x07. For E2 82 AC the
    // value goes 0x2, 0x82, 0x20AC.
    char32_t character = lead & (0xFF >> (length + 1));
    bool valid = true;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(pending_[i]);
        valid = valid && (next & 0xC0) == 0x80;
        character = (character << 6) | (next & 0x3F);
    }
    if (!valid || character > 0x10FFFF || (character >= 0xD800 && character < 0xE000)) {
        // Only the lead byte is dropped, so bytes after a broken sequence are decoded again and a
        // valid character there survives.
        pending_.erase(0, 1);
        keys.push_back({Kind::Character, U'\uFFFD'});
        return true;
    }
    pending_.erase(0, length);
    keys.push_back({Kind::Character, character});
    return true;
}

}  // namespace platform
