// The desktop's end of a connection to the handheld, with plain Unix sockets on the air's
// channel file. Connects and sends give up after a few seconds, so a server that stops accepting
// fails a test instead of hanging it.
#pragma once

#include <cstddef>
#include <string>

namespace quorrin::test {

class PeerSocket {
public:
    explicit PeerSocket(const std::string& channelPath);
    ~PeerSocket();
    PeerSocket(const PeerSocket&) = delete;
    PeerSocket& operator=(const PeerSocket&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // True when every byte went out.
    bool Send(const std::string& bytes);
    void Close();

private:
    int fd_ = -1;
};

// Connects, sends the bytes and closes, as the desktop does for every pattern; false when the
// connect or the send failed.
bool SendOnce(const std::string& channelPath, const std::string& bytes);

// That many peers at once, each on its own thread, sending the bytes once a connection, one
// connection after another; the count of connections whose bytes all went out.
std::size_t SendFromPeersAtOnce(const std::string& channelPath, const std::string& bytes, std::size_t peers,
                                std::size_t connectionsEach);

}  // namespace quorrin::test
