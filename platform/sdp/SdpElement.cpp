/*
 * Converts a NodeData into an Element, and encodes Elements back into data element bytes. A
 * fixed-size value is kept as big-endian bytes and text is kept as a copy. A container is kept
 * through ContainerRef, which holds one reference so the container lives as long as an element
 * refers to it. AppendElement encodes a nested sequence from that container's elements as they are
 * at the time of writing.
 */
#include "platform/sdp/SdpElement.h"

#include <utility>

#include "platform/sdp/SdpNodeContainer.h"

namespace platform::sdp {

// This reference is given back by the destructor.
ContainerRef::ContainerRef(SdpNodeContainer* container) : container_(container)
{
    if (container_ != nullptr) {
        container_->AddRef();
    }
}

ContainerRef::ContainerRef(const ContainerRef& other) : ContainerRef(other.container_) {}

// The by-value parameter already holds its own reference; after the swap, the old container is
// released when other is destroyed.
ContainerRef& ContainerRef::operator=(ContainerRef other) noexcept
{
    std::swap(container_, other.container_);
    return *this;
}

ContainerRef::~ContainerRef()
{
    if (container_ != nullptr) {
        container_->Release();
    }
}

namespace {

// Big-endian: the high 16 bits go first.
void AppendUint32(std::vector<BYTE>& stream, DWORD value)
{
    AppendUint16(stream, HIWORD(value));
    AppendUint16(stream, LOWORD(value));
}

// Produces the 16 stream-order bytes: Data1 to Data3 most significant byte first, then Data4 as it
// stands.
std::vector<BYTE> GuidBytes(const GUID& guid)
{
    std::vector<BYTE> bytes;
    AppendUint32(bytes, guid.Data1);
    AppendUint16(bytes, guid.Data2);
    AppendUint16(bytes, guid.Data3);
    bytes.insert(bytes.end(), std::begin(guid.Data4), std::end(guid.Data4));
    return bytes;
}

// Only three pairs of type and specific type are accepted: UINT8 (1 byte), UUID16 (2 bytes) and
// UUID128 (16 bytes).
HRESULT FixedSizeElement(const NodeData& node, Element& element)
{
    if (node.type == SDP_TYPE_UINT && node.specificType == SDP_ST_UINT8) {
        element = {TYPE_DESCRIPTOR_UINT, {node.u.uint8}, {}};
    } else if (node.type == SDP_TYPE_UUID && node.specificType == SDP_ST_UUID16) {
        element = {TYPE_DESCRIPTOR_UUID, {}, {}};
        AppendUint16(element.data, node.u.uuid16);
    } else if (node.type == SDP_TYPE_UUID && node.specificType == SDP_ST_UUID128) {
        element = {TYPE_DESCRIPTOR_UUID, GuidBytes(node.u.uuid128), {}};
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT TextElement(const NodeData& node, Element& element)
{
    // A null pointer is accepted only with length 0, and it gives empty text.
    if (node.specificType != SDP_ST_NONE || (node.u.str.val == nullptr && node.u.str.length != 0)) {
        return E_INVALIDARG;
    }
    const auto* text = reinterpret_cast<const BYTE*>(node.u.str.val);
    element = {TYPE_DESCRIPTOR_TEXT, std::vector<BYTE>(text, text + node.u.str.length), {}};
    return S_OK;
}

HRESULT SequenceElement(const NodeData& node, Element& element)
{
    // Yields null both for a null container and for an ISdpNodeContainer that is not an
    // SdpNodeContainer, and both cases are rejected.
    auto* container = dynamic_cast<SdpNodeContainer*>(node.u.container);
    if (node.specificType != SDP_ST_NONE || container == nullptr) {
        return E_INVALIDARG;
    }
    // The element takes its own reference, so the container survives the caller's Release.
    element = {TYPE_DESCRIPTOR_SEQUENCE, {}, ContainerRef(container)};
    return S_OK;
}

// The stored fixed values are 1, 2 or 16 bytes long, so 16 reaches the default case and gets index
// 4.
BYTE FixedSizeIndex(std::size_t size)
{
    switch (size) {
    case 1:
        return SIZE_INDEX_1;
    case 2:
        return SIZE_INDEX_2;
    case 4:
        return SIZE_INDEX_4;
    default:
        return SIZE_INDEX_16;
    }
}

// The smallest length field is chosen. A length of 300, for example, is above 0xFF, so the header
// uses index 6, followed by the bytes 0x01 0x2C.
void AppendVariableHeader(std::vector<BYTE>& stream, BYTE typeDescriptor, std::size_t length)
{
    if (length <= 0xFF) {
        stream.push_back(ElementHeader(typeDescriptor, SIZE_INDEX_LENGTH8));
        stream.push_back(static_cast<BYTE>(length));
    } else if (length <= 0xFFFF) {
        stream.push_back(ElementHeader(typeDescriptor, SIZE_INDEX_LENGTH16));
        AppendUint16(stream, static_cast<USHORT>(length));
    } else {
        stream.push_back(ElementHeader(typeDescriptor, SIZE_INDEX_LENGTH32));
        AppendUint32(stream, static_cast<DWORD>(length));
    }
}

}  // namespace

HRESULT ElementFromNode(const NodeData* node, Element& element)
{
    if (node == nullptr) {
        return E_POINTER;
    }
    switch (node->type) {
    case SDP_TYPE_UINT:
    case SDP_TYPE_UUID:
        return FixedSizeElement(*node, element);
    case SDP_TYPE_STRING:
        return TextElement(*node, element);
    case SDP_TYPE_CONTAINER:
        return SequenceElement(*node, element);
    default:
        return E_INVALIDARG;
    }
}

void AppendUint16(std::vector<BYTE>& stream, USHORT value)
{
    stream.push_back(static_cast<BYTE>(value >> 8));
    stream.push_back(static_cast<BYTE>(value & 0xFF));
}

void AppendSequenceHeader(std::vector<BYTE>& stream, std::size_t length)
{
    AppendVariableHeader(stream, TYPE_DESCRIPTOR_SEQUENCE, length);
}

// The body is built first because its length goes in the header. A container is encoded from its
// current elements at every place it appears, so appends made after it was added still show.
void AppendElement(std::vector<BYTE>& stream, const Element& element)
{
    if (element.sequence.get() != nullptr) {
        std::vector<BYTE> body;
        for (const Element& nested : element.sequence.get()->Elements()) {
            AppendElement(body, nested);
        }
        AppendSequenceHeader(stream, body.size());
        stream.insert(stream.end(), body.begin(), body.end());
    } else if (element.typeDescriptor == TYPE_DESCRIPTOR_TEXT) {
        AppendVariableHeader(stream, TYPE_DESCRIPTOR_TEXT, element.data.size());
        stream.insert(stream.end(), element.data.begin(), element.data.end());
    } else {
        stream.push_back(ElementHeader(element.typeDescriptor, FixedSizeIndex(element.data.size())));
        stream.insert(stream.end(), element.data.begin(), element.data.end());
    }
}

}  // namespace platform::sdp
