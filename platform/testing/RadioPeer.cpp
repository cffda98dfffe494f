// Deliberately independent of the stack's own code: it writes and reads the air's files and
// sockets the plain way, so that tests check the stack against the conventions themselves.
#include "platform/testing/RadioPeer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::testing {

namespace {

// A sender closes its connection after its bytes, however late the machine lets it send them;
// the limit only keeps a test from hanging on one that never does.
constexpr int kSenderEndLimitMs = 10000;

void WriteWhole(const std::string& path, const std::string& content)
{
    // Writing a side file and renaming it over the target means a reader on the same filesystem
    // sees either the old content or all of the new, never a partial write.
    const std::string temporary = path + ".peer-tmp";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << content;
    std::rename(temporary.c_str(), path.c_str());
}

bool UnixAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, so a path as long as its size is refused rather
    // than cut short.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string DeviceFolder(const std::string& air, ULONGLONG address)
{
    return air + "/" + AirAddressText(address);
}

}  // namespace

std::string AirAddressText(ULONGLONG address)
{
    char text[16];
    // Only the low 48 bits count, written as 12 upper-case hex digits with leading zeros:
    // 0xA1A1A1A1A1 gives "00A1A1A1A1A1".
    std::snprintf(text, sizeof text, "%012llX", static_cast<unsigned long long>(address & 0xFFFFFFFFFFFFull));
    return text;
}

RadioPeer::RadioPeer(std::string airDir, ULONGLONG address, const std::string& name, DWORD mode)
    : air_(std::move(airDir)), path_(DeviceFolder(air_, address))
{
    ::mkdir(path_.c_str(), 0700);
    ::mkdir((path_ + "/records").c_str(), 0700);
    ::mkdir((path_ + "/rfcomm").c_str(), 0700);
    // The mkdir results above are not checked, so an existing folder is reused. EnterRange fails
    // when another holder has the lock; construction still goes on, and InRange then reports
    // false.
    EnterRange();
    SetMode(mode);
    WriteWhole(path_ + "/name", name);
}

RadioPeer::~RadioPeer()
{
    // Each socket file is removed as well as closed, so no file that nobody listens on stays
    // behind for connectors.
    for (const auto& [channel, fd] : listeners_) {
        ::close(fd);
        ::unlink((path_ + "/rfcomm/" + std::to_string(channel)).c_str());
    }
    LeaveRange();
}

void RadioPeer::LeaveRange()
{
    // Closing the descriptor drops the flock, and that is what takes the device out of range.
    if (lockFd_ >= 0) {
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

bool RadioPeer::EnterRange()
{
    if (lockFd_ >= 0) {
        return true;
    }
    const int fd = ::open((path_ + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // LOCK_NB makes a lock held elsewhere fail at once instead of blocking. flock locks belong to
    // the open file, so another peer in this same process also counts as elsewhere.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        lockFd_ = fd;
        return true;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return false;
}

void RadioPeer::SetMode(DWORD mode)
{
    WriteWhole(path_ + "/mode", std::to_string(mode));
}

void RadioPeer::AddRecord(ULONG handle, const std::vector<BYTE>& stream)
{
    char name[16];
    // Eight hex digits plus ".sdp" and the NUL fit in 16 characters: handle 0x10001 gives
    // "00010001.sdp".
    std::snprintf(name, sizeof name, "%08X.sdp", static_cast<unsigned>(handle));
    WriteWhole(path_ + "/records/" + name, std::string(stream.begin(), stream.end()));
}

void RadioPeer::RemoveRecord(ULONG handle)
{
    char name[16];
    std::snprintf(name, sizeof name, "%08X.sdp", static_cast<unsigned>(handle));
    ::unlink((path_ + "/records/" + name).c_str());
}

bool RadioPeer::Listen(int channel)
{
    const std::string path = path_ + "/rfcomm/" + std::to_string(channel);
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::unlink(path.c_str());
    // The old socket file was unlinked first because bind fails on an existing path, such as one a
    // dead listener left.
    if (fd < 0 || !UnixAddress(path, address) ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 5) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    // Only a socket that both bound and listened is kept; the destructor closes it and removes its
    // file.
    listeners_[channel] = fd;
    return true;
}

void RadioPeer::StopListening(int channel)
{
    const auto found = listeners_.find(channel);
    if (found != listeners_.end()) {
        ::close(found->second);
        listeners_.erase(found);
    }
}

std::optional<std::string> RadioPeer::ReceiveOne(int channel, int timeoutMs)
{
    const auto found = listeners_.find(channel);
    if (found == listeners_.end()) {
        return std::nullopt;
    }
    pollfd waiting = {found->second, POLLIN, 0};
    // Waits up to timeoutMs for a pending connection; a timeout and a poll error both give
    // nullopt.
    if (::poll(&waiting, 1, timeoutMs) != 1) {
        return std::nullopt;
    }
    const int connection = ::accept(found->second, nullptr, nullptr);
    if (connection < 0) {
        return std::nullopt;
    }
    std::string received;
    char chunk[512];
    pollfd reading = {connection, POLLIN, 0};
    // Reads until the sender closes (read returns 0), a read fails, or no data arrives for
    // kSenderEndLimitMs.
    while (::poll(&reading, 1, kSenderEndLimitMs) == 1) {
        const ssize_t got = ::read(connection, chunk, sizeof chunk);
        if (got <= 0) {
            break;
        }
        received.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(connection);
    return received;
}

std::optional<std::string> ReadAirFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool SendToChannel(const std::string& airDir, ULONGLONG address, int channel, const std::string& bytes)
{
    sockaddr_un target;
    if (!UnixAddress(DeviceFolder(airDir, address) + "/rfcomm/" + std::to_string(channel), target)) {
        return false;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // MSG_NOSIGNAL turns a closed receiver into a failed send instead of SIGPIPE. The whole buffer
    // must go out in one send to count as sent.
    const bool sent = fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 &&
                      ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    if (fd >= 0) {
        ::close(fd);
    }
    return sent;
}

bool LeaveStaleSocket(const std::string& path)
{
    sockaddr_un address;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding creates the socket file. Closing without listening leaves that file behind with
    // nobody accepting, so connects to it are refused.
    const bool made = fd >= 0 && UnixAddress(path, address) &&
                      ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return made;
}

bool DeviceInRange(const std::string& airDir, ULONGLONG address)
{
    const int fd = ::open((DeviceFolder(airDir, address) + "/lock").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    // A shared lock is refused only while someone holds the exclusive one. When it is granted,
    // closing the descriptor releases it again.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

}  // namespace platform::testing
