/*
 * Keeps the open lookups in one process-wide map, from each handle to its results and the count
 * already delivered, all under one mutex. Insert hands out a new handle for each begin call. Next
 * passes the next undelivered result to a callback and moves on only when the callback returns 0.
 * Remove drops one lookup and CloseAll drops every one.
 */
#include "platform/winsock/LookupTable.h"

#include <map>
#include <mutex>

namespace platform::winsock {

namespace {

struct Lookup {
    std::vector<LookupResult> results;
    std::size_t delivered = 0;
};

struct Table {
    std::mutex mutex;
    std::map<HANDLE, Lookup> lookups;
    // Two above a multiple of four: never the value of a kernel handle.
    std::uintptr_t next = 0x7F000002;
};

Table& Lookups()
{
    // The table is never destroyed, so it stays usable at any point of shutdown.
    static auto* table = new Table;
    return *table;
}

}  // namespace

HANDLE LookupTable::Insert(std::vector<LookupResult> results)
{
    Table& table = Lookups();
    std::lock_guard lock(table.mutex);
    const auto handle = reinterpret_cast<HANDLE>(table.next);
    // Steps of 4 keep each handle two above a multiple of four: 0x7F000002, then 0x7F000006, and
    // so on. A removed handle's value is not handed out again.
    table.next += 4;
    table.lookups[handle] = {std::move(results), 0};
    return handle;
}

int LookupTable::Next(HANDLE lookup, const std::function<int(const LookupResult&)>& deliver)
{
    Table& table = Lookups();
    std::lock_guard lock(table.mutex);
    const auto found = table.lookups.find(lookup);
    if (found == table.lookups.end()) {
        return WSA_INVALID_HANDLE;
    }
    Lookup& open = found->second;
    if (open.delivered >= open.results.size()) {
        return WSA_E_NO_MORE;
    }
    // A result that the caller could not take stays next in line.
    const int error = deliver(open.results[open.delivered]);
    if (error == 0) {
        ++open.delivered;
    }
    return error;
}

bool LookupTable::Remove(HANDLE lookup)
{
    Table& table = Lookups();
    std::lock_guard lock(table.mutex);
    return table.lookups.erase(lookup) == 1;
}

std::size_t LookupTable::Count()
{
    Table& table = Lookups();
    std::lock_guard lock(table.mutex);
    return table.lookups.size();
}

void LookupTable::CloseAll()
{
    Table& table = Lookups();
    std::lock_guard lock(table.mutex);
    table.lookups.clear();
}

}  // namespace platform::winsock
