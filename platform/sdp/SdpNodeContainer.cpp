/*
 * The reference-counted sequence object, which is deleted on its last Release. AppendNode converts
 * a node with ElementFromNode and refuses any container that would make a cycle. Because no cycle
 * can form, both Holds and the recursive encoding terminate.
 */
#include "platform/sdp/SdpNodeContainer.h"

#include <new>

#include "platform/sdp/SdpState.h"

namespace platform::sdp {

SdpNodeContainer::SdpNodeContainer()
{
    ObjectCreated();
}

SdpNodeContainer::~SdpNodeContainer()
{
    ObjectDestroyed();
}

ULONG SdpNodeContainer::AddRef()
{
    return ++references_;
}

ULONG SdpNodeContainer::Release()
{
    // The decremented value is used rather than read again, so only the call that reaches zero
    // deletes the object.
    const ULONG left = --references_;
    if (left == 0) {
        delete this;
    }
    return left;
}

HRESULT SdpNodeContainer::AppendNode(const NodeData* node)
{
    // A configured fault takes precedence even over a null or invalid node.
    if (const HRESULT fault = AppendNodeFault(); FAILED(fault)) {
        return fault;
    }
    try {
        Element element;
        if (const HRESULT hr = ElementFromNode(node, element); FAILED(hr)) {
            return hr;
        }
        SdpNodeContainer* nested = element.sequence.get();
        // Appending container A to B fails if A is B or if A already holds B at any depth, since B
        // would then contain itself.
        if (nested == this || (nested != nullptr && nested->Holds(this))) {
            return E_INVALIDARG;
        }
        elements_.push_back(std::move(element));
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

bool SdpNodeContainer::Holds(const SdpNodeContainer* container) const
{
    // The recursion ends because AppendNode never admits a cycle.
    for (const Element& element : elements_) {
        const SdpNodeContainer* nested = element.sequence.get();
        if (nested != nullptr && (nested == container || nested->Holds(container))) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::sdp
