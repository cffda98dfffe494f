// This process's own device on the air: its folder, the lock that keeps it in range, its mode,
// name, service records and RFCOMM channels. Not thread-safe; the radio serialises its calls.
// Results are 0 or errno values.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/WinDef.h"
#include "platform/radio/Rfcomm.h"
#include "platform/radio/UniqueFd.h"

namespace platform::radio {

class LocalDevice {
public:
    // Creates the device's folder in the air (a descriptor), takes its lock and starts with an
    // empty service database; a new device is connectable. The device's folders are opened here
    // once, and everything after goes through them. EBUSY when another process has the device,
    // EINVAL when its lock is not a regular file, ENOTDIR when a link stands for one of its folders.
    static int Open(int air, std::uint64_t address, const std::string& name, std::unique_ptr<LocalDevice>& device);

    std::uint64_t Address() const { return address_; }
    int GetMode(DWORD& mode) const;
    int SetMode(DWORD mode);
    int RegisterRecord(std::string_view stream, std::uint32_t& handle);
    // ENOENT when no record has that handle.
    int DeleteRecord(std::uint32_t handle);
    int Bind(int channel, std::unique_ptr<RfcommListener>& listener);

private:
    LocalDevice(std::uint64_t address, UniqueFd folder) : address_(address), folder_(std::move(folder)) {}
    int Prepare(const std::string& name);

    std::uint64_t address_;
    UniqueFd folder_;
    UniqueFd lock_;
    UniqueFd records_;
    UniqueFd rfcomm_;
    std::uint32_t nextHandle_ = 0x00010000;
    std::shared_ptr<ChannelClaims> claims_ = std::make_shared<ChannelClaims>();
};

// The mode digit of a mode file: nullopt unless it is exactly one of 0, 1, 2.
std::optional<DWORD> ParseMode(const std::optional<std::string>& content);

}  // namespace platform::radio
