// Another device on the air, written straight from the air's conventions with plain files and
// Unix sockets and without this platform's stack: a fake handheld or fake desktop for tests.
// Every wait is bounded in real time.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/WinDef.h"

namespace platform::testing {

class RadioPeer {
public:
    // Creates <air>/<ADDRESS>/, takes its lock (the device is then in range) and writes its mode
    // (one digit) and name.
    RadioPeer(std::string airDir, ULONGLONG address, const std::string& name, DWORD mode = 2);
    ~RadioPeer();
    RadioPeer(const RadioPeer&) = delete;
    RadioPeer& operator=(const RadioPeer&) = delete;

    // False when the lock was held by someone else.
    bool InRange() const { return lockFd_ >= 0; }
    void LeaveRange();
    bool EnterRange();
    void SetMode(DWORD mode);

    // records/<HANDLE>.sdp with exactly these bytes.
    void AddRecord(ULONG handle, const std::vector<BYTE>& stream);
    void RemoveRecord(ULONG handle);

    // A listening socket at rfcomm/<channel>; false when it cannot be made.
    bool Listen(int channel);
    void StopListening(int channel);
    // Accepts one connection on the channel and reads it to its end; nullopt when no connection
    // came within timeoutMs.
    std::optional<std::string> ReceiveOne(int channel, int timeoutMs = 5000);

    const std::string& Path() const { return path_; }

private:
    std::string air_;
    std::string path_;
    int lockFd_ = -1;
    std::map<int, int> listeners_;
};

// What the air holds about a device, read the same plain way.
std::optional<std::string> ReadAirFile(const std::string& path);
// <air>/<ADDRESS>/rfcomm/<channel>: connects, sends the bytes and closes; false when the connect
// fails.
bool SendToChannel(const std::string& airDir, ULONGLONG address, int channel, const std::string& bytes);
// The device folder name of an address: 12 upper-case hex digits.
std::string AirAddressText(ULONGLONG address);
// A socket file at path that nobody listens on, as a process that died leaves it.
bool LeaveStaleSocket(const std::string& path);
// Whether some process holds the device's lock.
bool DeviceInRange(const std::string& airDir, ULONGLONG address);

}  // namespace platform::testing
