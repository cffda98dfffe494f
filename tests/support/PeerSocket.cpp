/*
 * Connects to a Unix socket at a channel path and sends it bytes, the way a peer would. SendOnce
 * uses one connection for one message. SendFromPeersAtOnce runs several threads, each sending over
 * fresh connections, and counts how many sends succeeded.
 */
#include "tests/support/PeerSocket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

namespace quorrin::test {

namespace {

// Ten seconds, applied as the send time-out.
constexpr timeval kGiveUpAfter = {10, 0};

}  // namespace

PeerSocket::PeerSocket(const std::string& channelPath)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The path and its terminating zero must fit. Otherwise fd_ stays -1 and nothing connects.
    if (channelPath.size() >= sizeof address.sun_path) {
        return;
    }
    std::memcpy(address.sun_path, channelPath.c_str(), channelPath.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        return;
    }
    // On a Unix socket the send time-out also bounds a connect that waits for a full backlog.
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &kGiveUpAfter, sizeof kGiveUpAfter);
    int result;
    // A connect that a signal interrupts is retried.
    do {
        result = ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        Close();
    }
}

PeerSocket::~PeerSocket()
{
    Close();
}

bool PeerSocket::Send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t result = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(result);
    }
    // True only if every byte was sent on an open socket. Empty bytes on a connected socket also
    // give true.
    return fd_ >= 0;
}

void PeerSocket::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool SendOnce(const std::string& channelPath, const std::string& bytes)
{
    PeerSocket peer(channelPath);
    // A peer that failed to connect sends nothing and counts as a failure.
    return peer.Connected() && peer.Send(bytes);
}

std::size_t SendFromPeersAtOnce(const std::string& channelPath, const std::string& bytes, std::size_t peers,
                                std::size_t connectionsEach)
{
    std::atomic<std::size_t> sent{0};
    std::vector<std::thread> threads;
    for (std::size_t peer = 0; peer < peers; ++peer) {
        // The threads capture sent, channelPath and bytes by reference, which holds because every
        // thread is joined before return. The count is at most peers times connectionsEach, for
        // example 4 × 5 = 20.
        threads.emplace_back([&] {
            for (std::size_t i = 0; i < connectionsEach; ++i) {
                sent += SendOnce(channelPath, bytes) ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return sent;
}

}  // namespace quorrin::test
