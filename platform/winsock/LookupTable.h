// Open name-space lookups: each lookup handle names the results its begin call found, and how
// many of them the caller has had.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/winsock/BluetoothAddress.h"
#include "platform/winsock/Winsock.h"

namespace platform::winsock {

struct LookupResult {
    std::optional<std::u16string> name;
    std::optional<BthAddress> address;
};

class LookupTable {
public:
    static HANDLE Insert(std::vector<LookupResult> results);
    // Hands the next result to deliver, which returns 0 when the caller took it; a result not
    // taken stays next. WSA_INVALID_HANDLE for an unknown handle, WSA_E_NO_MORE after the last
    // result, or deliver's error.
    static int Next(HANDLE lookup, const std::function<int(const LookupResult&)>& deliver);
    static bool Remove(HANDLE lookup);
    static std::size_t Count();
    static void CloseAll();
};

}  // namespace platform::winsock
