// Where a device keeps what it shows to the air.
#pragma once

#include <cstdint>
#include <string>

#include "platform/radio/DeviceAddress.h"

namespace platform::radio {

inline std::string DevicePath(const std::string& air, std::uint64_t address)
{
    return air + "/" + AddressFolderName(address);
}
inline std::string LockPath(const std::string& device) { return device + "/lock"; }
inline std::string ModePath(const std::string& device) { return device + "/mode"; }
inline std::string NamePath(const std::string& device) { return device + "/name"; }
inline std::string RecordsPath(const std::string& device) { return device + "/records"; }
inline std::string RfcommPath(const std::string& device) { return device + "/rfcomm"; }
inline std::string ChannelPath(const std::string& device, int channel)
{
    return RfcommPath(device) + "/" + std::to_string(channel);
}

inline constexpr int FIRST_CHANNEL = 1;
inline constexpr int LAST_CHANNEL = 30;
// Names and records of other devices are read up to these sizes; a longer name is cut, a larger
// record is passed over.
inline constexpr std::size_t MAX_NAME_BYTES = 1024;
inline constexpr std::size_t MAX_RECORD_BYTES = 64 * 1024;

}  // namespace platform::radio
