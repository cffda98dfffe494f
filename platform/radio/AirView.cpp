/*
 * Reads other devices' state from the air through descriptors. A device is a folder named by its
 * address that counts only while DeviceLockHeld says its lock is held, and it holds mode, name and
 * record files. Discovery filters devices by mode and sorts them by address. Reaching a device
 * checks its lock and mode. A search parses a bounded set of record files and keeps those that
 * hold the UUID.
 */
#include "platform/radio/AirView.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <set>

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
    // Accepts exactly eight upper-case hex digits plus ".sdp", the form RecordFileName writes. For
    // example, "0001000A.sdp" gives 65546, while "0001000a.sdp" is passed over.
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

std::optional<DWORD> ModeOf(int device)
{
    // Reads at most one byte, so a longer mode file reaches ParseMode as nullopt.
    return ParseMode(ReadSmallFile(device, MODE_FILE, 1));
}

// A longer name is cut to the limit, as a radio keeps only the first bytes of a name, and not
// inside a character.
std::string NameOf(int device)
{
    std::string name = ReadFileStart(device, NAME_FILE, MAX_NAME_BYTES + 1).value_or("");
    if (name.size() <= MAX_NAME_BYTES) {
        return name;
    }
    std::size_t cut = MAX_NAME_BYTES;
    constexpr std::size_t MAX_CONTINUATION_BYTES = 3;
    // A UTF-8 continuation byte has the bit form 10xxxxxx.
    const auto continues = [&name](std::size_t index) {
        return (static_cast<unsigned char>(name[index]) & 0xC0) == 0x80;
    };
    // Steps back from the first dropped byte over up to three continuation bytes to reach the lead
    // byte, which is dropped as well. For example, a three-byte character starting at byte 247
    // leaves 247 bytes. If four continuation bytes stand in a row, the plain 248-byte cut is kept.
    while (MAX_NAME_BYTES - cut < MAX_CONTINUATION_BYTES && continues(cut)) {
        --cut;
    }
    name.resize(continues(cut) ? MAX_NAME_BYTES : cut);
    return name;
}

// The handles of the records with the lowest handles, in ascending order.
std::set<std::uint32_t> LowestRecordHandles(int records)
{
    std::set<std::uint32_t> handles;
    for (const std::string& entry : FolderEntries(records)) {
        if (const auto handle = RecordHandleOf(entry)) {
            handles.insert(*handle);
            // Dropping the largest handle whenever the set grows past the limit keeps the 256
            // lowest handles without holding them all.
            if (handles.size() > MAX_SEARCHED_RECORDS) {
                handles.erase(std::prev(handles.end()));
            }
        }
    }
    return handles;
}

}  // namespace

std::vector<DeviceSighting> DiscoverableDevices(int air, std::uint64_t self)
{
    std::vector<DeviceSighting> devices;
    for (const std::string& entry : FolderEntries(air)) {
        const auto address = ParseAddressDigits(entry, true);
        // Entries that are not address folders are skipped, as is this device's own.
        if (!address || *address == self) {
            continue;
        }
        const UniqueFd device = OpenDevice(air, *address);
        // An unreadable mode is nullopt and never equals BTH_DISCOVERABLE.
        if (!DeviceLockHeld(device.Get()) || ModeOf(device.Get()) != BTH_DISCOVERABLE) {
            continue;
        }
        devices.push_back({*address, NameOf(device.Get())});
    }
    std::sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.address < b.address; });
    return devices;
}

UniqueFd OpenDevice(int air, std::uint64_t address)
{
    return OpenFolderAt(air, AddressFolderName(address));
}

int ReachDevice(int device)
{
    if (!DeviceLockHeld(device)) {
        return EHOSTUNREACH;
    }
    // A device that has not written its mode yet has just started, and starts connectable.
    return ModeOf(device).value_or(BTH_CONNECTABLE) == BTH_POWER_OFF ? EHOSTDOWN : 0;
}

std::vector<ServiceSighting> SearchRecords(int device, const Uuid128& uuid)
{
    std::vector<ServiceSighting> services;
    const UniqueFd records = OpenFolderAt(device, RECORDS_FOLDER);
    if (!records.Valid()) {
        return services;
    }
    for (const std::uint32_t handle : LowestRecordHandles(records.Get())) {
        // Records are read in ascending handle order, as the set iterates, and records over 64 KiB
        // are skipped.
        const auto stream = ReadSmallFile(records.Get(), RecordFileName(handle), MAX_RECORD_BYTES);
        if (!stream) {
            continue;
        }
        const auto record = ReadSdpRecord(reinterpret_cast<const std::uint8_t*>(stream->data()), stream->size());
        if (record && record->Holds(uuid)) {
            services.push_back({record->serviceName, record->rfcommChannel});
        }
    }
    return services;
}

}  // namespace platform::radio
