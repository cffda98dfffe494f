// RFCOMM over the air: a channel is a Unix-domain stream socket in the device's rfcomm folder.
// Results are 0 or errno values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/radio/AirLayout.h"
#include "platform/radio/UniqueFd.h"

namespace platform::radio {

// The channels that this process's sockets hold on its device.
class ChannelClaims {
public:
    bool Claim(int channel);
    void Release(int channel);

private:
    std::mutex mutex_;
    bool taken_[LAST_CHANNEL + 1] = {};
};

class RfcommStream {
public:
    explicit RfcommStream(UniqueFd fd) : fd_(std::move(fd)) {}
    int Send(const char* data, std::size_t length, std::size_t& sent);
    // received 0: the peer closed the connection.
    int Receive(char* data, std::size_t length, std::size_t& received);
    // Wakes a thread that waits in Receive.
    void Shutdown();
    int Fd() const { return fd_.Get(); }

private:
    UniqueFd fd_;
};

class RfcommListener {
public:
    // folder: the device's rfcomm folder, held for the socket file's removal.
    RfcommListener(UniqueFd fd, int channel, UniqueFd folder, std::shared_ptr<ChannelClaims> claims);
    // Gives the channel up and removes its socket file.
    ~RfcommListener();
    RfcommListener(const RfcommListener&) = delete;
    RfcommListener& operator=(const RfcommListener&) = delete;

    int Channel() const { return channel_; }
    int StartListening(int backlog);
    int Accept(std::unique_ptr<RfcommStream>& stream);
    // Wakes a thread that waits in Accept.
    void Shutdown();
    int Fd() const { return fd_.Get(); }

private:
    UniqueFd fd_;
    int channel_;
    UniqueFd folder_;
    std::uint64_t inode_ = 0;
    std::shared_ptr<ChannelClaims> claims_;
};

// Binds channel (1 to 30), or the lowest free one for 0, in the device's rfcomm folder (a
// descriptor); the socket file is 0600. A socket file that no socket of this process holds is
// left over from an earlier holder of the device and is taken over. EADDRINUSE when the channel,
// or every channel, is taken.
int BindChannel(int folder, int channel, const std::shared_ptr<ChannelClaims>& claims,
                std::unique_ptr<RfcommListener>& listener);
// Connects to the channel of the device whose folder is given (a descriptor). ECONNREFUSED when
// nobody listens there, or what stands there is not a socket file.
int ConnectChannel(int device, int channel, std::unique_ptr<RfcommStream>& stream);

struct PollRequest {
    int fd = -1;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
};
// Waits at most timeoutMs (-1: for ever) and fills in the readiness.
int PollReadiness(std::vector<PollRequest>& requests, int timeoutMs);

}  // namespace platform::radio
