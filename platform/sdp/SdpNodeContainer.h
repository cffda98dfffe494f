// The data element sequence object behind ISdpNodeContainer.
#pragma once

#include <atomic>
#include <vector>

#include "platform/sdp/SdpElement.h"

namespace platform::sdp {

class SdpNodeContainer final : public ISdpNodeContainer {
public:
    using Interface = ISdpNodeContainer;

    SdpNodeContainer();
    ~SdpNodeContainer();
    SdpNodeContainer(const SdpNodeContainer&) = delete;
    SdpNodeContainer& operator=(const SdpNodeContainer&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT AppendNode(const NodeData* node) override;

    const std::vector<Element>& Elements() const { return elements_; }
    // Whether container is among the sequences nested in this one, at any depth.
    bool Holds(const SdpNodeContainer* container) const;

private:
    std::atomic<ULONG> references_{1};
    std::vector<Element> elements_;
};

}  // namespace platform::sdp
