/*
 * Builds SDP records bottom up. Each inner sequence or text is encoded first as a header, a length
 * and its content, and then copied into the one around it. ServiceRecord wraps the protocol list,
 * and the name text when one is given, in an outer sequence.
 */
#include "tests/support/SdpFixtures.h"

#include <initializer_list>

namespace quorrin::test {

namespace {

// A data element of a type whose size comes in a length field (sequences, texts): the one-byte
// form while it fits, the two-byte form beyond.
void AppendSized(Bytes& out, std::uint8_t type, const Bytes& content)
{
    if (content.size() < 0x100) {
        // The high five bits hold the type and the low three the size form: 5 for a one-byte
        // length, 6 for a two-byte one. Example: a 12-byte sequence gives 6<<3|5 = 0x35, then
        // 0x0C.
        out.push_back(static_cast<std::uint8_t>(type << 3 | 5));
        out.push_back(static_cast<std::uint8_t>(content.size()));
    } else {
        out.push_back(static_cast<std::uint8_t>(type << 3 | 6));
        // The two-byte length is written high byte first.
        out.push_back(static_cast<std::uint8_t>(content.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(content.size()));
    }
    out.insert(out.end(), content.begin(), content.end());
}

constexpr std::uint8_t TEXT = 4;
constexpr std::uint8_t SEQUENCE = 6;

Bytes Sequence(std::initializer_list<Bytes> items)
{
    Bytes content;
    for (const Bytes& item : items) {
        content.insert(content.end(), item.begin(), item.end());
    }
    Bytes out;
    AppendSized(out, SEQUENCE, content);
    return out;
}

}  // namespace

Bytes ServiceRecord(const std::optional<std::string>& name, std::optional<std::uint8_t> channel)
{
    const Bytes l2cap = Sequence({{0x19, 0x01, 0x00}});
    // Without a channel, the protocol list holds only the first protocol's sequence.
    const Bytes protocols =
        channel ? Sequence({l2cap, Sequence({{0x19, 0x00, 0x03}, {0x08, *channel}})}) : Sequence({l2cap});
    Bytes attributes = {0x09, 0x00, 0x04};
    attributes.insert(attributes.end(), protocols.begin(), protocols.end());
    if (name) {
        attributes.insert(attributes.end(), {0x09, 0x01, 0x00});
        // The name goes in as a text element of its own length, so a name of 256 bytes or more
        // switches to the two-byte length form.
        AppendSized(attributes, TEXT, Bytes(name->begin(), name->end()));
    }
    Bytes record;
    AppendSized(record, SEQUENCE, attributes);
    return record;
}

}  // namespace quorrin::test
