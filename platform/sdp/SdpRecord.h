// The service record object behind ISdpRecord.
#pragma once

#include <atomic>
#include <map>

#include "platform/sdp/SdpElement.h"

namespace platform::sdp {

class SdpRecord final : public ISdpRecord {
public:
    using Interface = ISdpRecord;

    SdpRecord();
    ~SdpRecord();
    SdpRecord(const SdpRecord&) = delete;
    SdpRecord& operator=(const SdpRecord&) = delete;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetAttribute(USHORT attribute, const NodeData* node) override;
    HRESULT WriteToStream(BYTE** stream, ULONG* streamSize, ULONG preSize, ULONG postSize) override;

private:
    std::atomic<ULONG> references_{1};
    std::map<USHORT, Element> attributes_;  // in ascending id order, as they are written
};

}  // namespace platform::sdp
