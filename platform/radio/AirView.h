// The other devices on the air, as this process sees them, reached through the air's folder (a
// descriptor). A link where a device's folder or file belongs counts as absent. Results are 0 or
// errno values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/radio/SdpReader.h"
#include "platform/radio/UniqueFd.h"

namespace platform::radio {

struct DeviceSighting {
    std::uint64_t address;
    std::string name;
};

// What a search result needs of a record that holds the UUID searched for.
struct ServiceSighting {
    std::optional<std::string> serviceName;
    std::optional<std::uint8_t> rfcommChannel;
};

// Every device in range and discoverable, other than self, in ascending address order.
std::vector<DeviceSighting> DiscoverableDevices(int air, std::uint64_t self);
// The device's folder, opened without following a link; invalid when there is none.
UniqueFd OpenDevice(int air, std::uint64_t address);
// 0 when the device answers: in range and not off. EHOSTUNREACH when it is not in range (also
// without a folder), EHOSTDOWN when its radio is off.
int ReachDevice(int device);
// The device's records that hold the UUID, in handle order, from among its records with the
// lowest handles. Each record is read and parsed on its own; files that cannot be read and
// streams that do not parse are passed over.
std::vector<ServiceSighting> SearchRecords(int device, const Uuid128& uuid);

}  // namespace platform::radio
