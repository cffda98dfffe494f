// Where a device keeps what it shows to the air.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/radio/DeviceAddress.h"

namespace platform::radio {

inline std::string DevicePath(const std::string& air, std::uint64_t address)
{
    return air + "/" + AddressFolderName(address);
}

// The names inside a device's folder.
inline constexpr char LOCK_FILE[] = "lock";
inline constexpr char MODE_FILE[] = "mode";
inline constexpr char NAME_FILE[] = "name";
inline constexpr char RECORDS_FOLDER[] = "records";
inline constexpr char RFCOMM_FOLDER[] = "rfcomm";

inline std::string LockPath(const std::string& device)
{
    return device + "/" + LOCK_FILE;
}

// records/<HANDLE>.sdp
inline std::string RecordFileName(std::uint32_t handle)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08X.sdp", static_cast<unsigned>(handle));
    return name;
}

inline constexpr int FIRST_CHANNEL = 1;
inline constexpr int LAST_CHANNEL = 30;
// Names and records of other devices are read up to these sizes; a longer name is cut, as a
// radio keeps at most 248 bytes of a name, and a larger record is passed over.
inline constexpr std::size_t MAX_NAME_BYTES = 248;
inline constexpr std::size_t MAX_RECORD_BYTES = 64 * 1024;
// A search reads at most this many of a device's records, the lowest handles first.
inline constexpr std::size_t MAX_SEARCHED_RECORDS = 256;

}  // namespace platform::radio
