#include "platform/radio/Rfcomm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "platform/radio/AirFiles.h"

namespace platform::radio {

namespace {

// A socket address holds little more than a hundred bytes, an air path may be longer: a socket
// is named through a descriptor, of its folder to bind, of the socket file itself to connect,
// which keeps the name short at any depth and follows no link on the way.
int AddressThrough(int fd, const std::string& name, sockaddr_un& address)
{
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (!name.empty()) {
        path += "/" + name;
    }
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return ENAMETOOLONG;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return 0;
}

// The socket file itself, held without following a link; invalid unless a socket file stands there.
UniqueFd OpenSocketFile(int folder, const std::string& name)
{
    UniqueFd file(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return {};
    }
    return file;
}

std::uint64_t InodeOf(int folder, const std::string& name)
{
    struct stat status {};
    if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_ino);
}

// Binds and gives the socket file 0600, whatever the umask left it.
int BindOne(int folder, const std::string& name, UniqueFd& fd)
{
    sockaddr_un address;
    if (const int error = AddressThrough(folder, name, address); error != 0) {
        return error;
    }
    fd.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return errno;
    }
    ::unlinkat(folder, name.c_str(), 0);
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return errno;
    }
    const UniqueFd file = OpenSocketFile(folder, name);
    const int error = file.Valid() ? SetModeThrough(file.Get(), 0600) : ENOENT;
    if (error != 0) {
        // No socket file stays behind for a listener that never was.
        ::unlinkat(folder, name.c_str(), 0);
    }
    return error;
}

int TakeChannel(int folder, int channel, const std::shared_ptr<ChannelClaims>& claims,
                std::unique_ptr<RfcommListener>& listener)
{
    if (!claims->Claim(channel)) {
        return EADDRINUSE;
    }
    const std::string name = std::to_string(channel);
    UniqueFd fd;
    UniqueFd heldFolder(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    const int error = heldFolder.Valid() ? BindOne(folder, name, fd) : errno;
    if (error != 0) {
        claims->Release(channel);
        return error;
    }
    listener = std::make_unique<RfcommListener>(std::move(fd), channel, std::move(heldFolder), claims);
    return 0;
}

}  // namespace

bool ChannelClaims::Claim(int channel)
{
    std::lock_guard lock(mutex_);
    if (taken_[channel]) {
        return false;
    }
    taken_[channel] = true;
    return true;
}

void ChannelClaims::Release(int channel)
{
    std::lock_guard lock(mutex_);
    taken_[channel] = false;
}

int RfcommStream::Send(const char* data, std::size_t length, std::size_t& sent)
{
    sent = 0;
    while (sent < length) {
        const ssize_t result = ::send(fd_.Get(), data + sent, length - sent, MSG_NOSIGNAL);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        sent += static_cast<std::size_t>(result);
    }
    return 0;
}

int RfcommStream::Receive(char* data, std::size_t length, std::size_t& received)
{
    for (;;) {
        const ssize_t result = ::recv(fd_.Get(), data, length, 0);
        if (result >= 0) {
            received = static_cast<std::size_t>(result);
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

void RfcommStream::Shutdown()
{
    ::shutdown(fd_.Get(), SHUT_RDWR);
}

RfcommListener::RfcommListener(UniqueFd fd, int channel, UniqueFd folder, std::shared_ptr<ChannelClaims> claims)
    : fd_(std::move(fd)),
      channel_(channel),
      folder_(std::move(folder)),
      inode_(InodeOf(folder_.Get(), std::to_string(channel_))),
      claims_(std::move(claims))
{
}

RfcommListener::~RfcommListener()
{
    // The file goes only while it is still ours: after a switch of radio another socket may
    // stand at the same path.
    const std::string name = std::to_string(channel_);
    if (inode_ != 0 && InodeOf(folder_.Get(), name) == inode_) {
        ::unlinkat(folder_.Get(), name.c_str(), 0);
    }
    claims_->Release(channel_);
}

int RfcommListener::StartListening(int backlog)
{
    return ::listen(fd_.Get(), backlog) == 0 ? 0 : errno;
}

int RfcommListener::Accept(std::unique_ptr<RfcommStream>& stream)
{
    for (;;) {
        UniqueFd fd(::accept4(fd_.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (fd.Valid()) {
            stream = std::make_unique<RfcommStream>(std::move(fd));
            return 0;
        }
        if (errno != EINTR) {
            return errno;
        }
    }
}

void RfcommListener::Shutdown()
{
    ::shutdown(fd_.Get(), SHUT_RDWR);
}

int BindChannel(int folder, int channel, const std::shared_ptr<ChannelClaims>& claims,
                std::unique_ptr<RfcommListener>& listener)
{
    if (channel != 0) {
        return TakeChannel(folder, channel, claims, listener);
    }
    for (int candidate = FIRST_CHANNEL; candidate <= LAST_CHANNEL; ++candidate) {
        const int error = TakeChannel(folder, candidate, claims, listener);
        if (error != EADDRINUSE) {
            return error;
        }
    }
    return EADDRINUSE;
}

int ConnectChannel(int device, int channel, std::unique_ptr<RfcommStream>& stream)
{
    // Checked and connected through one descriptor: only a socket file of the device is a
    // listener, and a link put there could lead anywhere.
    const UniqueFd folder = OpenFolderAt(device, RFCOMM_FOLDER);
    const UniqueFd file = folder.Valid() ? OpenSocketFile(folder.Get(), std::to_string(channel)) : UniqueFd();
    if (!file.Valid()) {
        return ECONNREFUSED;
    }
    sockaddr_un address;
    if (const int error = AddressThrough(file.Get(), "", address); error != 0) {
        return error;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return errno;
    }
    int result;
    do {
        result = ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        return errno == ENOENT ? ECONNREFUSED : errno;
    }
    stream = std::make_unique<RfcommStream>(std::move(fd));
    return 0;
}

int PollReadiness(std::vector<PollRequest>& requests, int timeoutMs)
{
    std::vector<pollfd> fds;
    for (const PollRequest& request : requests) {
        const short events = static_cast<short>((request.wantRead ? POLLIN : 0) | (request.wantWrite ? POLLOUT : 0));
        fds.push_back({request.fd, events, 0});
    }
    int result;
    do {
        result = ::poll(fds.data(), fds.size(), timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
        return errno;
    }
    for (std::size_t index = 0; index < requests.size(); ++index) {
        // A closed or failed connection reads at once (its receive tells what happened).
        const short seen = fds[index].revents;
        requests[index].readable = requests[index].wantRead && (seen & (POLLIN | POLLHUP | POLLERR)) != 0;
        requests[index].writable = requests[index].wantWrite && (seen & (POLLOUT | POLLERR)) != 0;
    }
    return 0;
}

}  // namespace platform::radio
