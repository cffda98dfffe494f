// The SDP listing of any byte stream: it must read only the stream and write only its text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Quorrinhand/ServiceRegistration.h"
#include "platform/text/WideText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t chars = CServiceRegistration::DUMP_TEXT_CHARS;
    auto text = std::make_unique<WCHAR[]>(chars);
    CServiceRegistration registration;
    registration.DumpSdpElements(text.get(), data, static_cast<ULONG>(size), 0);
    if (static_cast<std::size_t>(lstrlenW(text.get())) >= chars) {
        std::abort();
    }
    return 0;
}
