// One data element as the SDP objects keep it, and its encoding.
#pragma once

#include <vector>

#include "platform/sdp/Sdp.h"
#include "platform/sdp/SdpDataElement.h"

namespace platform::sdp {

class SdpNodeContainer;

// A counted reference to a container.
class ContainerRef {
public:
    ContainerRef() = default;
    explicit ContainerRef(SdpNodeContainer* container);
    ContainerRef(const ContainerRef& other);
    ContainerRef& operator=(ContainerRef other) noexcept;
    ~ContainerRef();

    SdpNodeContainer* get() const { return container_; }

private:
    SdpNodeContainer* container_ = nullptr;
};

struct Element {
    BYTE typeDescriptor = 0;
    std::vector<BYTE> data;  // a fixed-size value most significant byte first, or the text
    ContainerRef sequence;   // the elements of a sequence
};

// E_POINTER for a missing node, E_INVALIDARG for a kind of element that is not kept.
HRESULT ElementFromNode(const NodeData* node, Element& element);

void AppendUint16(std::vector<BYTE>& stream, USHORT value);
// A sequence is written with the smallest length field that holds its length.
void AppendSequenceHeader(std::vector<BYTE>& stream, std::size_t length);
void AppendElement(std::vector<BYTE>& stream, const Element& element);

}  // namespace platform::sdp
