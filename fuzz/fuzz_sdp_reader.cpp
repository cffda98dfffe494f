// The stack reads service records that any program on the air may have written.
#include <cstddef>
#include <cstdint>

#include "platform/radio/SdpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto summary = platform::radio::ReadSdpRecord(data, size);
    // What a record yields comes out of its bytes: never more of it than there was.
    if (summary && ((summary->serviceName && summary->serviceName->size() > size) || summary->uuids.size() > size)) {
        __builtin_trap();
    }
    return 0;
}
