#include "platform/radio/Rfcomm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace platform::radio {

namespace {

// A socket address holds little more than a hundred bytes, an air path may be longer: the socket
// is named through a descriptor of its folder, which keeps the name short at any depth.
class ChannelAddress {
public:
    int Open(const std::string& path)
    {
        const auto slash = path.rfind('/');
        name_ = path.substr(slash + 1);
        folder_.Reset(::open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder_.Valid()) {
            return errno;
        }
        const std::string shortPath = "/proc/self/fd/" + std::to_string(folder_.Get()) + "/" + name_;
        address_ = {};
        address_.sun_family = AF_UNIX;
        if (shortPath.size() >= sizeof address_.sun_path) {
            return ENAMETOOLONG;
        }
        std::memcpy(address_.sun_path, shortPath.c_str(), shortPath.size() + 1);
        return 0;
    }

    // Whether a socket file, and not a link or anything else, stands at the path.
    bool IsSocketFile() const
    {
        struct stat status {};
        return ::fstatat(folder_.Get(), name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISSOCK(status.st_mode);
    }

    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return sizeof address_; }

private:
    UniqueFd folder_;
    std::string name_;
    sockaddr_un address_{};
};

std::uint64_t InodeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_ino) : 0;
}

int BindOne(const std::string& path, UniqueFd& fd)
{
    ChannelAddress address;
    if (const int error = address.Open(path); error != 0) {
        return error;
    }
    fd.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return errno;
    }
    ::unlink(path.c_str());
    if (::bind(fd.Get(), address.Get(), address.Size()) != 0) {
        return errno;
    }
    return 0;
}

int TakeChannel(const std::string& device, int channel, const std::shared_ptr<ChannelClaims>& claims,
                std::unique_ptr<RfcommListener>& listener)
{
    if (!claims->Claim(channel)) {
        return EADDRINUSE;
    }
    const std::string path = ChannelPath(device, channel);
    UniqueFd fd;
    if (const int error = BindOne(path, fd); error != 0) {
        claims->Release(channel);
        return error;
    }
    listener = std::make_unique<RfcommListener>(std::move(fd), channel, path, claims);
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

RfcommListener::RfcommListener(UniqueFd fd, int channel, std::string path, std::shared_ptr<ChannelClaims> claims)
    : fd_(std::move(fd)), channel_(channel), path_(std::move(path)), inode_(InodeOf(path_)), claims_(std::move(claims))
{
}

RfcommListener::~RfcommListener()
{
    // The file goes only while it is still ours: after a switch of radio another socket may
    // stand at the same path.
    if (inode_ != 0 && InodeOf(path_) == inode_) {
        ::unlink(path_.c_str());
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

int BindChannel(const std::string& device, int channel, const std::shared_ptr<ChannelClaims>& claims,
                std::unique_ptr<RfcommListener>& listener)
{
    if (channel != 0) {
        return TakeChannel(device, channel, claims, listener);
    }
    for (int candidate = FIRST_CHANNEL; candidate <= LAST_CHANNEL; ++candidate) {
        const int error = TakeChannel(device, candidate, claims, listener);
        if (error != EADDRINUSE) {
            return error;
        }
    }
    return EADDRINUSE;
}

int ConnectChannel(const std::string& socketPath, std::unique_ptr<RfcommStream>& stream)
{
    ChannelAddress address;
    if (const int error = address.Open(socketPath); error != 0) {
        return error == ENOENT ? ECONNREFUSED : error;
    }
    // Only a socket file of the device is a listener; a link there could lead anywhere.
    if (!address.IsSocketFile()) {
        return ECONNREFUSED;
    }
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.Valid()) {
        return errno;
    }
    int result;
    do {
        result = ::connect(fd.Get(), address.Get(), address.Size());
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
