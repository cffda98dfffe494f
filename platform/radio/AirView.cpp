#include "platform/radio/AirView.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>

#include "platform/radio/AirFiles.h"
#include "platform/radio/AirLayout.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/DeviceLock.h"
#include "platform/radio/LocalDevice.h"

namespace platform::radio {

namespace {

std::optional<std::uint32_t> RecordHandleOf(const std::string& fileName)
{
    constexpr std::string_view suffix = ".sdp";
    if (fileName.size() != 8 + suffix.size() || !fileName.ends_with(suffix)) {
        return std::nullopt;
    }
    std::uint32_t handle = 0;
    for (std::size_t index = 0; index < 8; ++index) {
        const char ch = fileName[index];
        const bool digit = ch >= '0' && ch <= '9';
        if (!digit && !(ch >= 'A' && ch <= 'F')) {
            return std::nullopt;
        }
        handle = handle << 4 | static_cast<std::uint32_t>(digit ? ch - '0' : ch - 'A' + 10);
    }
    return handle;
}

std::optional<DWORD> ModeOf(const std::string& device)
{
    return ParseMode(ReadSmallFile(ModePath(device), 1));
}

// A longer name is cut to the limit, as a radio keeps only the first bytes of a name, and not
// inside a character.
std::string NameOf(const std::string& device)
{
    std::string name = ReadFileStart(NamePath(device), MAX_NAME_BYTES + 1).value_or("");
    if (name.size() <= MAX_NAME_BYTES) {
        return name;
    }
    std::size_t cut = MAX_NAME_BYTES;
    constexpr std::size_t MAX_CONTINUATION_BYTES = 3;
    const auto continues = [&name](std::size_t index) { return (static_cast<unsigned char>(name[index]) & 0xC0) == 0x80; };
    while (MAX_NAME_BYTES - cut < MAX_CONTINUATION_BYTES && continues(cut)) {
        --cut;
    }
    name.resize(continues(cut) ? MAX_NAME_BYTES : cut);
    return name;
}

}  // namespace

std::vector<DeviceSighting> DiscoverableDevices(const std::string& air, std::uint64_t self)
{
    std::vector<DeviceSighting> devices;
    for (const std::string& entry : FolderEntries(air)) {
        const auto address = ParseAddressDigits(entry, true);
        if (!address || *address == self) {
            continue;
        }
        const std::string device = DevicePath(air, *address);
        if (!DeviceLockHeld(LockPath(device)) || ModeOf(device) != BTH_DISCOVERABLE) {
            continue;
        }
        devices.push_back({*address, NameOf(device)});
    }
    std::sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
    return devices;
}

int ReachDevice(const std::string& air, std::uint64_t address)
{
    const std::string device = DevicePath(air, address);
    if (!DeviceLockHeld(LockPath(device))) {
        return EHOSTUNREACH;
    }
    // A device that has not written its mode yet has just started, and starts connectable.
    return ModeOf(device).value_or(BTH_CONNECTABLE) == BTH_POWER_OFF ? EHOSTDOWN : 0;
}

std::vector<std::string> ServiceRecordStreams(const std::string& air, std::uint64_t address)
{
    const std::string records = RecordsPath(DevicePath(air, address));
    std::map<std::uint32_t, std::string> byHandle;
    for (const std::string& entry : FolderEntries(records)) {
        if (const auto handle = RecordHandleOf(entry)) {
            if (auto stream = ReadSmallFile(records + "/" + entry, MAX_RECORD_BYTES)) {
                byHandle.emplace(*handle, std::move(*stream));
            }
        }
    }
    std::vector<std::string> streams;
    for (auto& [handle, stream] : byHandle) {
        streams.push_back(std::move(stream));
    }
    return streams;
}

}  // namespace platform::radio
