/*
 * Keeps the process's sockets in one map from SOCKET numbers to shared SocketEntry objects under a
 * single table mutex. Find returns shared ownership, so an entry outlives Remove while a call
 * still uses it. Remove and CloseAll take entries out under the table lock and leave closing them
 * until after it is released.
 */
#include "platform/winsock/SocketTable.h"

#include <unordered_map>
#include <vector>

namespace platform::winsock {

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<SOCKET, std::shared_ptr<SocketEntry>> entries;
    SOCKET next = 0x200;
};

Table& Sockets()
{
    // Allocated once and never deleted, so the table stays usable even by calls made during static
    // destruction.
    static auto* table = new Table;
    return *table;
}

}  // namespace

int SocketEntry::Fd()
{
    std::lock_guard lock(mutex);
    if (stream) {
        return stream->Fd();
    }
    // The stream wins when there is one; a listener counts only once it listens, so a merely Bound
    // socket gives -1.
    return state == State::Listening ? listener->Fd() : -1;
}

void SocketEntry::Close()
{
    // Set before taking the lock: a connect that stores its stream under the lock then either sees
    // closed and shuts the stream down itself, or finishes first and has its stream shut down
    // here.
    closed = true;
    std::lock_guard lock(mutex);
    if (stream) {
        stream->Shutdown();
    }
    if (listener) {
        listener->Shutdown();
    }
}

SOCKET SocketTable::Insert(std::shared_ptr<SocketEntry> entry)
{
    Table& table = Sockets();
    std::lock_guard lock(table.mutex);
    // Numbers are not used again, so a stale SOCKET never reaches a newer socket.
    const SOCKET s = table.next;
    // So the numbers go 0x200, 0x204, 0x208, and so on.
    table.next += 4;
    table.entries.emplace(s, std::move(entry));
    return s;
}

std::shared_ptr<SocketEntry> SocketTable::Find(SOCKET s)
{
    Table& table = Sockets();
    std::lock_guard lock(table.mutex);
    const auto found = table.entries.find(s);
    return found != table.entries.end() ? found->second : nullptr;
}

std::shared_ptr<SocketEntry> SocketTable::Remove(SOCKET s)
{
    Table& table = Sockets();
    std::lock_guard lock(table.mutex);
    const auto found = table.entries.find(s);
    if (found == table.entries.end()) {
        return nullptr;
    }
    auto entry = std::move(found->second);
    table.entries.erase(found);
    return entry;
}

std::size_t SocketTable::Count()
{
    Table& table = Sockets();
    std::lock_guard lock(table.mutex);
    return table.entries.size();
}

void SocketTable::CloseAll()
{
    std::unordered_map<SOCKET, std::shared_ptr<SocketEntry>> closing;
    {
        Table& table = Sockets();
        std::lock_guard lock(table.mutex);
        // The map is swapped out under the lock and closed outside it, so no entry's mutex is
        // taken while the table mutex is held.
        closing.swap(table.entries);
    }
    for (auto& [s, entry] : closing) {
        entry->Close();
    }
}

}  // namespace platform::winsock
