/*
 * Sets up and serves this process's own device folder in the air. Open creates the folder named
 * after the address, then Prepare takes the device lock and clears what an earlier holder left.
 * Prepare then makes sure the mode file holds a valid digit and writes the name. The mode is kept
 * as a one-digit file. Service records are files named from their handle. RFCOMM listeners share
 * one ChannelClaims with the device.
 */
#include "platform/radio/LocalDevice.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/radio/AirFiles.h"
#include "platform/radio/AirLayout.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/DeviceAddress.h"
#include "platform/radio/DeviceLock.h"

namespace platform::radio {

// "1" gives 1. "3", "12", an empty text or a missing file give nullopt.
std::optional<DWORD> ParseMode(const std::optional<std::string>& content)
{
    if (!content || content->size() != 1 || (*content)[0] < '0' || (*content)[0] > '2') {
        return std::nullopt;
    }
    return static_cast<DWORD>((*content)[0] - '0');
}

int LocalDevice::Open(int air, std::uint64_t address, const std::string& name, std::unique_ptr<LocalDevice>& device)
{
    UniqueFd folder;
    if (const int error = OpenOwnFolder(air, AddressFolderName(address), folder); error != 0) {
        return error;
    }
    // Built with new because the constructor is private. On a failed Prepare, the folders opened
    // so far close with the object and the caller's pointer is left untouched.
    std::unique_ptr<LocalDevice> opened(new LocalDevice(address, std::move(folder)));
    if (const int error = opened->Prepare(name); error != 0) {
        return error;
    }
    device = std::move(opened);
    return 0;
}

int LocalDevice::Prepare(const std::string& name)
{
    // The lock comes before any cleanup. Removing the records or sockets of a device that another
    // process still holds would break that device.
    if (const int error = TakeDeviceLock(folder_.Get(), lock_); error != 0) {
        return error;
    }
    // What an earlier holder left is gone with its stack: records, socket files, temporaries.
    for (auto [folder, fd] : {std::pair{RECORDS_FOLDER, &records_}, std::pair{RFCOMM_FOLDER, &rfcomm_}}) {
        if (const int error = OpenOwnFolder(folder_.Get(), folder, *fd); error != 0) {
            return error;
        }
        RemoveFilesIn(fd->Get());
    }
    for (const std::string& entry : FolderEntries(folder_.Get())) {
        if (entry.starts_with(".tmp-")) {
            ::unlinkat(folder_.Get(), entry.c_str(), 0);
        }
    }
    // Only a missing or invalid mode is reset to connectable; a valid mode left by an earlier
    // holder is kept.
    if (!ParseMode(ReadSmallFile(folder_.Get(), MODE_FILE, 1))) {
        if (const int error = SetMode(BTH_CONNECTABLE); error != 0) {
            return error;
        }
    }
    return WriteWholeFile(folder_.Get(), NAME_FILE, name);
}

int LocalDevice::GetMode(DWORD& mode) const
{
    const auto parsed = ParseMode(ReadSmallFile(folder_.Get(), MODE_FILE, 1));
    if (!parsed) {
        return EIO;
    }
    mode = *parsed;
    return 0;
}

int LocalDevice::SetMode(DWORD mode)
{
    // Only 0 to 2 are accepted; 2, for example, is written as "2".
    if (mode > BTH_DISCOVERABLE) {
        return EINVAL;
    }
    return WriteWholeFile(folder_.Get(), MODE_FILE, std::string(1, static_cast<char>('0' + mode)));
}

int LocalDevice::RegisterRecord(std::string_view stream, std::uint32_t& handle)
{
    // Handles start at 0x00010000 and are never reused, even after DeleteRecord. Once the counter
    // wraps to 0, every later registration fails with ENOSPC.
    if (nextHandle_ == 0) {
        return ENOSPC;
    }
    if (const int error = WriteWholeFile(records_.Get(), RecordFileName(nextHandle_), stream); error != 0) {
        return error;
    }
    // The handle advances only after the record file was written, so a failed write consumes no
    // handle.
    handle = nextHandle_++;
    return 0;
}

int LocalDevice::DeleteRecord(std::uint32_t handle)
{
    return ::unlinkat(records_.Get(), RecordFileName(handle).c_str(), 0) == 0 ? 0 : errno;
}

// claims_ is shared, so a listener that outlives this device can still release its channel.
int LocalDevice::Bind(int channel, std::unique_ptr<RfcommListener>& listener)
{
    return BindChannel(rfcomm_.Get(), channel, claims_, listener);
}

}  // namespace platform::radio
