// The other devices on the air, as this process sees them. Results are 0 or errno values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::radio {

struct DeviceSighting {
    std::uint64_t address;
    std::string name;
};

// Every device in range and discoverable, other than self, in ascending address order.
std::vector<DeviceSighting> DiscoverableDevices(const std::string& air, std::uint64_t self);
// 0 when the device answers: in range and not off. EHOSTUNREACH when it is not in range,
// EHOSTDOWN when its radio is off.
int ReachDevice(const std::string& air, std::uint64_t address);
// The device's record streams in handle order; files that cannot be read are passed over.
std::vector<std::string> ServiceRecordStreams(const std::string& air, std::uint64_t address);

}  // namespace platform::radio
