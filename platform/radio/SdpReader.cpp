/*
 * Parses a service record's data element bytes into a tree of Element values and reads from it the
 * service name, the RFCOMM channel of the protocol descriptor list, and every UUID. ReadElement
 * checks each header against its type and keeps every element, nested ones included, inside the
 * length it was given. ReadSdpRecord then walks the record's children two at a time as attribute
 * id and value. UUIDs of every width are widened to 128 bits so that one comparison serves all of
 * them. The tree only points into the caller's bytes and lives only within ReadSdpRecord; the
 * service name is copied out.
 */
#include "platform/radio/SdpReader.h"

#include <algorithm>

#include "platform/sdp/SdpAssignedNumbers.h"

namespace platform::radio {

namespace {

// Type descriptors, the upper five bits of a header byte; descriptors above URL fall to the
// default case of SizeFitsType and are rejected.
enum ElementType : std::uint8_t {
    NIL = 0,
    UINT = 1,
    INT = 2,
    UUID = 3,
    TEXT = 4,
    BOOL = 5,
    SEQUENCE = 6,
    ALTERNATIVE = 7,
    URL = 8
};

constexpr Uuid128 BASE_UUID = {0, 0, 0, 0, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB};

// One data element; sequences and alternatives hold their elements.
struct Element {
    std::uint8_t type = NIL;
    // Points into the caller's buffer and owns nothing, so it is valid only while ReadSdpRecord
    // runs.
    const std::uint8_t* data = nullptr;
    // Value bytes without the header; for a sequence or alternative, the bytes of all its nested
    // elements together.
    std::size_t size = 0;
    std::vector<Element> children;
};

// Every caller passes 1, 2 or 4 bytes, so the value fits in 32 bits; for example the bytes 0x01
// 0x00 give 0x0100.
std::uint32_t BigEndian(const std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t index = 0; index < count; ++index) {
        value = value << 8 | bytes[index];
    }
    return value;
}

// Size indices 0 to 4 mean fixed values of 1, 2, 4, 8 and 16 bytes, and 5 to 7 mean that a length
// field follows. A UUID may only be 2, 4 or 16 bytes, and NIL and BOOL may only use index 0.
bool SizeFitsType(std::uint8_t type, std::uint8_t sizeIndex)
{
    switch (type) {
    case NIL:
    case BOOL:
        return sizeIndex == 0;
    case UINT:
    case INT:
        return sizeIndex <= 4;
    case UUID:
        return sizeIndex == 1 || sizeIndex == 2 || sizeIndex == 4;
    case TEXT:
    case SEQUENCE:
    case ALTERNATIVE:
    case URL:
        return sizeIndex >= 5;
    default:
        return false;
    }
}

// Reads the element at bytes, within remaining bytes, with everything it holds; consumed is
// the number of bytes it takes.
bool ReadElement(const std::uint8_t* bytes, std::size_t remaining, int depth, Element& element, std::size_t& consumed)
{
    if (remaining < 1) {
        return false;
    }
    // The header byte 0x35, for example, splits into type 6 (sequence) and size index 5 (a
    // one-byte length follows).
    element.type = bytes[0] >> 3;
    const std::uint8_t sizeIndex = bytes[0] & 0x07;
    if (!SizeFitsType(element.type, sizeIndex)) {
        return false;
    }
    std::size_t header = 1;
    if (sizeIndex >= 5) {
        // Index 5 gives a 1-byte length field, 6 gives 2 bytes and 7 gives 4 bytes.
        const std::size_t lengthBytes = std::size_t{1} << (sizeIndex - 5);
        // remaining is at least 1 here, so the subtraction cannot wrap.
        if (remaining - 1 < lengthBytes) {
            return false;
        }
        element.size = BigEndian(bytes + 1, lengthBytes);
        header += lengthBytes;
    } else {
        // A fixed value takes 1 << index bytes, so index 4 gives 16. NIL carries no value even
        // though its index is 0.
        element.size = element.type == NIL ? 0 : std::size_t{1} << sizeIndex;
    }
    // header never exceeds remaining at this point, so a declared length that runs past the buffer
    // fails instead of wrapping.
    if (element.size > remaining - header) {
        return false;
    }
    element.data = bytes + header;
    // consumed counts the whole element before its children are read, so the caller advances past
    // everything nested in it.
    consumed = header + element.size;
    if (element.type != SEQUENCE && element.type != ALTERNATIVE) {
        return true;
    }
    // The record is read at depth 0, so at most SDP_MAX_DEPTH sequences nest, and the recursion
    // stays bounded.
    if (depth >= SDP_MAX_DEPTH) {
        return false;
    }
    // Each child only sees the bytes left in its parent, so the children must fill the parent
    // exactly and none can reach past its end.
    for (std::size_t offset = 0; offset < element.size;) {
        Element child;
        std::size_t taken = 0;
        if (!ReadElement(element.data + offset, element.size - offset, depth + 1, child, taken)) {
            return false;
        }
        element.children.push_back(std::move(child));
        offset += taken;
    }
    return true;
}

// A 16- or 32-bit value fills the first four bytes of the base UUID, most significant byte first;
// 0x0003, for example, gives 00 00 00 03 followed by the base's remaining twelve bytes.
Uuid128 ShortUuid(std::uint32_t value)
{
    Uuid128 uuid = BASE_UUID;
    for (std::size_t index = 0; index < 4; ++index) {
        uuid[index] = static_cast<std::uint8_t>(value >> (24 - 8 * index));
    }
    return uuid;
}

// Only ever called on UUID elements, whose size SizeFitsType limits to 2, 4 or 16 bytes.
Uuid128 WidenUuid(const Element& element)
{
    if (element.size != 16) {
        return ShortUuid(BigEndian(element.data, element.size));
    }
    Uuid128 uuid;
    std::copy(element.data, element.data + 16, uuid.begin());
    return uuid;
}

// Depth first and in stream order; duplicates are kept.
void CollectUuids(const Element& element, std::vector<Uuid128>& uuids)
{
    if (element.type == UUID) {
        uuids.push_back(WidenUuid(element));
    }
    for (const Element& child : element.children) {
        CollectUuids(child, uuids);
    }
}

// A protocol descriptor (RFCOMM, channel) anywhere in the list, alternatives included.
std::optional<std::uint8_t> FindRfcommChannel(const Element& list)
{
    // A match is a sequence whose first item is the RFCOMM UUID, in any width, and whose second
    // item is a one-byte UINT. Otherwise the children are searched depth first and the first match
    // wins. An element with no children yields nullopt.
    const auto& items = list.children;
    if (items.size() >= 2 && items[0].type == UUID && WidenUuid(items[0]) == ShortUuid(RFCOMM_PROTOCOL_UUID16) &&
        items[1].type == UINT && items[1].size == 1) {
        return items[1].data[0];
    }
    for (const Element& child : items) {
        if (const auto channel = FindRfcommChannel(child)) {
            return channel;
        }
    }
    return std::nullopt;
}

}  // namespace

// Data1, Data2 and Data3 are written most significant byte first and Data4 is copied as it stands,
// which gives the same byte order as a UUID read from a stream.
Uuid128 UuidFromGuid(const GUID& guid)
{
    Uuid128 uuid{};
    for (std::size_t index = 0; index < 4; ++index) {
        uuid[index] = static_cast<std::uint8_t>(guid.Data1 >> (24 - 8 * index));
    }
    uuid[4] = static_cast<std::uint8_t>(guid.Data2 >> 8);
    uuid[5] = static_cast<std::uint8_t>(guid.Data2);
    uuid[6] = static_cast<std::uint8_t>(guid.Data3 >> 8);
    uuid[7] = static_cast<std::uint8_t>(guid.Data3);
    std::copy(std::begin(guid.Data4), std::end(guid.Data4), uuid.begin() + 8);
    return uuid;
}

bool SdpRecordSummary::Holds(const Uuid128& uuid) const
{
    return std::find(uuids.begin(), uuids.end(), uuid) != uuids.end();
}

std::optional<SdpRecordSummary> ReadSdpRecord(const std::uint8_t* data, std::size_t length)
{
    Element record;
    std::size_t consumed = 0;
    // The input must be exactly one sequence with nothing after it, and an even number of children
    // so that they form id/value pairs.
    if (data == nullptr || !ReadElement(data, length, 0, record, consumed) || consumed != length ||
        record.type != SEQUENCE || record.children.size() % 2 != 0) {
        return std::nullopt;
    }
    SdpRecordSummary summary;
    for (std::size_t index = 0; index < record.children.size(); index += 2) {
        const Element& id = record.children[index];
        const Element& value = record.children[index + 1];
        // A single malformed id rejects the whole record rather than skipping the pair.
        if (id.type != UINT || id.size != 2) {
            return std::nullopt;
        }
        const auto attribute = static_cast<std::uint16_t>(BigEndian(id.data, 2));
        // A repeated attribute id overwrites the earlier value, and a service name that is not
        // text is ignored.
        if (attribute == ATTRIBUTE_SERVICE_NAME && value.type == TEXT) {
            summary.serviceName = std::string(reinterpret_cast<const char*>(value.data), value.size);
        }
        if (attribute == ATTRIBUTE_PROTOCOL_DESCRIPTOR_LIST) {
            summary.rfcommChannel = FindRfcommChannel(value);
        }
        // UUIDs are gathered from every attribute value, not only the protocol list; the ids
        // themselves are UINTs and are never gathered.
        CollectUuids(value, summary.uuids);
    }
    return summary;
}

}  // namespace platform::radio
