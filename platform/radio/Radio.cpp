/*
 * Keeps a single process-wide Radio that holds the air descriptor and this process's device under
 * one mutex. Each public call goes through With, which acquires the device on first use and tries
 * again on later calls after a failure. The identity comes first from UseAir's values, then from
 * environment variables, then from defaults built from the program name, user id and host name.
 * Calls that reach another device hold the mutex only to open that device and work on it
 * afterwards.
 */
#include "platform/radio/Radio.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/radio/AirFolder.h"
#include "platform/radio/AirLayout.h"
#include "platform/radio/DeviceAddress.h"
#include "platform/radio/LocalDevice.h"
#include "platform/text/LineEscape.h"

namespace platform::radio {

namespace {

// For example, "/usr/bin/app" gives "app". A failed readlink gives "program", and a path with no
// slash is kept whole, because rfind's npos plus 1 is 0.
std::string ProgramName()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "program";
    }
    const std::string full(path, static_cast<std::size_t>(length));
    return full.substr(full.rfind('/') + 1);
}

std::string HostName()
{
    char name[256] = {};
    // The buffer is zeroed and one byte is held back, so the name stays terminated even when
    // gethostname truncates it. A failure gives an empty name.
    return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

struct Identity {
    std::string air;
    std::uint64_t address = 0;
    std::string name;
};

// Fills only the fields left empty or zero, so values from UseAir win. The environment address
// accepts lower case too, but zero is rejected because zero means "not set".
int IdentityFromEnvironment(Identity& identity, std::string& problem)
{
    if (identity.air.empty()) {
        identity.air = AirPathFromEnvironment();
    }
    if (identity.address == 0) {
        if (const char* text = std::getenv("QUORRIN_RADIO_ADDRESS"); text != nullptr && *text != '\0') {
            const auto address = ParseAddressDigits(text, false);
            if (!address || *address == 0) {
                problem = std::string("QUORRIN_RADIO_ADDRESS \"") + text + "\" is not an address of 12 hex digits";
                return EINVAL;
            }
            identity.address = *address;
        } else {
            identity.address = DefaultAddress(ProgramName(), ::getuid());
        }
    }
    if (identity.name.empty()) {
        const char* name = std::getenv("QUORRIN_RADIO_NAME");
        identity.name = name != nullptr && *name != '\0' ? name : HostName();
    }
    return 0;
}

class Radio {
public:
    static Radio& Instance()
    {
        static auto* radio = new Radio;  // never destroyed: threads may use it to the very end
        return *radio;
    }

    // Runs action on the device with the lock held, or fails with ENETDOWN.
    template <typename Action>
    int With(Action&& action)
    {
        std::lock_guard lock(mutex_);
        // device_ is empty after Use or after a failed Acquire, so each call tries again. A device
        // that another process has since let go is then picked up.
        if (!device_ && !Acquire()) {
            return ENETDOWN;
        }
        return action(*device_, air_.Get());
    }

    // Resetting device_ lets go of the device lock. Clearing reported_ lets the first problem with
    // the new air be printed even if it matches the last one.
    void Use(const std::string& air, std::uint64_t address, const std::string& name)
    {
        std::lock_guard lock(mutex_);
        device_.reset();
        air_.Reset();
        wanted_ = {air, address, name};
        reported_.clear();
    }

private:
    bool Acquire()
    {
        // Works on a copy, so environment-derived values are never stored and are read afresh at
        // each attempt.
        Identity identity = wanted_;
        std::string problem;
        int error = IdentityFromEnvironment(identity, problem);
        UniqueFd air;
        if (error == 0) {
            error = PrepareAir(identity.air, air, problem);
        }
        if (error == 0) {
            error = LocalDevice::Open(air.Get(), identity.address, identity.name, device_);
            // The detailed error goes only into the message; With still returns ENETDOWN for any
            // failure here.
            if (error == EBUSY) {
                problem = "the device " + AddressFolderName(identity.address) + " on " + identity.air +
                          " is in use by another process";
            } else if (error == EINVAL) {
                problem = "the lock " + LockPath(DevicePath(identity.air, identity.address)) + " is not a regular file";
            } else if (error != 0) {
                problem = "the device " + DevicePath(identity.air, identity.address) +
                          " cannot be set up: " + std::strerror(error);
            }
        }
        if (error != 0) {
            Report(problem);
            return false;
        }
        // air_ is kept only once the device has opened, so a failed attempt leaves both members
        // empty.
        air_ = std::move(air);
        return true;
    }

    void Report(const std::string& problem)
    {
        // A failure repeated on every call is printed once. A different problem is printed, and so
        // is the first one again if it comes back after that.
        if (problem != reported_) {
            std::fprintf(stderr, "Bluetooth radio unavailable: %s\n", platform::EscapedLine(problem).c_str());
            reported_ = problem;
        }
    }

    std::mutex mutex_;
    Identity wanted_;
    UniqueFd air_;
    std::unique_ptr<LocalDevice> device_;
    std::string reported_;
};

// Opens another device that is in range; what is then read from it or sent to it needs no lock
// of the radio, since the device stays open whatever the radio does meanwhile.
int OpenReachedDevice(std::uint64_t address, UniqueFd& device)
{
    return Radio::Instance().With([&](LocalDevice&, int air) {
        // device is assigned even when ReachDevice fails; callers use it only when the result is
        // 0.
        device = OpenDevice(air, address);
        return ReachDevice(device.Get());
    });
}

}  // namespace

int LocalAddress(std::uint64_t& address)
{
    // Even asking for the address takes the device on first use.
    return Radio::Instance().With([&](LocalDevice& device, int) {
        address = device.Address();
        return 0;
    });
}

int GetMode(DWORD& mode)
{
    return Radio::Instance().With([&](LocalDevice& device, int) { return device.GetMode(mode); });
}

int SetMode(DWORD mode)
{
    return Radio::Instance().With([&](LocalDevice& device, int) { return device.SetMode(mode); });
}

int Inquiry(std::vector<DeviceSighting>& devices)
{
    return Radio::Instance().With([&](LocalDevice& device, int air) {
        devices = DiscoverableDevices(air, device.Address());
        return 0;
    });
}

int SearchServices(std::uint64_t address, const Uuid128& uuid, std::vector<ServiceSighting>& services)
{
    UniqueFd device;
    if (const int error = OpenReachedDevice(address, device); error != 0) {
        return error;
    }
    // The records are searched after the radio's mutex is released.
    services = SearchRecords(device.Get(), uuid);
    return 0;
}

int RegisterRecord(std::string_view stream, std::uint32_t& handle)
{
    return Radio::Instance().With([&](LocalDevice& device, int) { return device.RegisterRecord(stream, handle); });
}

int DeleteRecord(std::uint32_t handle)
{
    return Radio::Instance().With([&](LocalDevice& device, int) { return device.DeleteRecord(handle); });
}

int BindRfcomm(int channel, std::unique_ptr<RfcommListener>& listener)
{
    return Radio::Instance().With([&](LocalDevice& device, int) { return device.Bind(channel, listener); });
}

int ConnectRfcomm(std::uint64_t address, int channel, std::unique_ptr<RfcommStream>& stream)
{
    UniqueFd device;
    const int error = OpenReachedDevice(address, device);
    // The connect runs outside the radio's lock: it may wait for the listener.
    return error != 0 ? error : ConnectChannel(device.Get(), channel, stream);
}

// Takes effect at the next call, which acquires the device again under the new identity.
void UseAir(const std::string& air, std::uint64_t address, const std::string& name)
{
    Radio::Instance().Use(air, address, name);
}

}  // namespace platform::radio
