#include "platform/radio/LocalDevice.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/radio/AirFiles.h"
#include "platform/radio/AirLayout.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/DeviceLock.h"

namespace platform::radio {

std::optional<DWORD> ParseMode(const std::optional<std::string>& content)
{
    if (!content || content->size() != 1 || (*content)[0] < '0' || (*content)[0] > '2') {
        return std::nullopt;
    }
    return static_cast<DWORD>((*content)[0] - '0');
}

int LocalDevice::Open(const std::string& air, std::uint64_t address, const std::string& name,
                      std::unique_ptr<LocalDevice>& device)
{
    const std::string path = DevicePath(air, address);
    if (const int error = EnsureFolder(path); error != 0) {
        return error;
    }
    UniqueFd lock;
    if (const int error = TakeDeviceLock(LockPath(path), lock); error != 0) {
        return error;
    }
    std::unique_ptr<LocalDevice> opened(new LocalDevice(path, address, std::move(lock)));
    if (const int error = opened->Prepare(name); error != 0) {
        return error;
    }
    device = std::move(opened);
    return 0;
}

int LocalDevice::Prepare(const std::string& name)
{
    // What an earlier holder left is gone with its stack: records, socket files, temporaries.
    for (const std::string& folder : {RecordsPath(path_), RfcommPath(path_)}) {
        if (const int error = EnsureFolder(folder); error != 0) {
            return error;
        }
        RemoveFilesIn(folder);
    }
    for (const std::string& entry : FolderEntries(path_)) {
        if (entry.starts_with(".tmp-")) {
            ::unlink((path_ + "/" + entry).c_str());
        }
    }
    if (!ParseMode(ReadSmallFile(ModePath(path_), 1))) {
        if (const int error = SetMode(BTH_CONNECTABLE); error != 0) {
            return error;
        }
    }
    return WriteWholeFile(NamePath(path_), name);
}

int LocalDevice::GetMode(DWORD& mode) const
{
    const auto parsed = ParseMode(ReadSmallFile(ModePath(path_), 1));
    if (!parsed) {
        return EIO;
    }
    mode = *parsed;
    return 0;
}

int LocalDevice::SetMode(DWORD mode)
{
    if (mode > BTH_DISCOVERABLE) {
        return EINVAL;
    }
    return WriteWholeFile(ModePath(path_), std::string(1, static_cast<char>('0' + mode)));
}

std::string LocalDevice::RecordPath(std::uint32_t handle) const
{
    char name[16];
    std::snprintf(name, sizeof name, "%08X.sdp", static_cast<unsigned>(handle));
    return RecordsPath(path_) + "/" + name;
}

int LocalDevice::RegisterRecord(std::string_view stream, std::uint32_t& handle)
{
    if (nextHandle_ == 0) {
        return ENOSPC;
    }
    if (const int error = WriteWholeFile(RecordPath(nextHandle_), stream); error != 0) {
        return error;
    }
    handle = nextHandle_++;
    return 0;
}

int LocalDevice::DeleteRecord(std::uint32_t handle)
{
    return ::unlink(RecordPath(handle).c_str()) == 0 ? 0 : errno;
}

int LocalDevice::Bind(int channel, std::unique_ptr<RfcommListener>& listener)
{
    return BindChannel(path_, channel, claims_, listener);
}

}  // namespace platform::radio
