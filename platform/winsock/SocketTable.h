// The sockets of the process: each SOCKET names an entry that holds its RFCOMM endpoint.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>

#include "platform/radio/Rfcomm.h"
#include "platform/winsock/Winsock.h"

namespace platform::winsock {

struct SocketEntry {
    enum class State { Fresh, Bound, Listening, Connecting, Connected };

    // Guards the state and the setting of the endpoints. An endpoint, once set, stays until the
    // entry goes, so a thread that holds the entry may use it without the lock (blocking calls
    // must not hold it).
    std::mutex mutex;
    State state = State::Fresh;
    std::unique_ptr<radio::RfcommListener> listener;  // Bound and Listening
    std::unique_ptr<radio::RfcommStream> stream;      // Connected
    std::atomic<bool> closed{false};

    // The descriptor to poll, -1 while there is nothing to wait for.
    int Fd();
    // Wakes threads that wait on the socket; the endpoint closes when the last user lets go.
    void Close();
};

class SocketTable {
public:
    static SOCKET Insert(std::shared_ptr<SocketEntry> entry);
    // nullptr when s names no open socket.
    static std::shared_ptr<SocketEntry> Find(SOCKET s);
    static std::shared_ptr<SocketEntry> Remove(SOCKET s);
    static std::size_t Count();
    static void CloseAll();
};

}  // namespace platform::winsock
