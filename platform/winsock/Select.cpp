// select and the platform's socket sets.
#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/kernel/Clock.h"
#include "platform/radio/Rfcomm.h"
#include "platform/winsock/SocketTable.h"
#include "platform/winsock/Winsock.h"
#include "platform/winsock/WinsockErrors.h"
#include "platform/winsock/WinsockState.h"

using platform::winsock::Fail;

void WinsockFdSetClear(fd_set* set)
{
    set->fd_count = 0;
}

void WinsockFdSetAdd(SOCKET s, fd_set* set)
{
    // A socket already in the set is not added again, and when the set is full at FD_SETSIZE the
    // socket is not added; neither case is reported.
    if (!WinsockFdSetHas(s, set) && set->fd_count < FD_SETSIZE) {
        set->fd_array[set->fd_count++] = s;
    }
}

void WinsockFdSetRemove(SOCKET s, fd_set* set)
{
    // Removes every copy of s and keeps the others in their order.
    SOCKET* end = std::remove(set->fd_array, set->fd_array + set->fd_count, s);
    set->fd_count = static_cast<UINT>(end - set->fd_array);
}

int WinsockFdSetHas(SOCKET s, const fd_set* set)
{
    const SOCKET* end = set->fd_array + set->fd_count;
    return std::find(set->fd_array, end, s) != end ? 1 : 0;
}

namespace {

// One socket of one set, with the entry held for the time of the wait.
struct Watched {
    fd_set* set;
    SOCKET s;
    // Holding the shared entry keeps the entry object alive until the wait ends.
    std::shared_ptr<platform::winsock::SocketEntry> entry;
    std::size_t request;  // index into the poll requests
};

// Appends one poll request per socket of the set, in set order, each with a matching Watched item;
// a null set adds nothing. A count above FD_SETSIZE is WSAEINVAL, and an unknown socket is
// WSAENOTSOCK. Items added before a failure stay in the vectors, but select returns before it uses
// them.
int Gather(fd_set* set, bool reading, bool writing, std::vector<Watched>& watched,
           std::vector<platform::radio::PollRequest>& requests)
{
    if (set == nullptr) {
        return 0;
    }
    if (set->fd_count > FD_SETSIZE) {
        return WSAEINVAL;
    }
    for (UINT index = 0; index < set->fd_count; ++index) {
        auto entry = platform::winsock::SocketTable::Find(set->fd_array[index]);
        if (!entry) {
            return WSAENOTSOCK;
        }
        // Only connections can be written to; nothing ever raises the error set.
        const bool stream = entry->Fd() >= 0 && !entry->listener;
        requests.push_back({entry->Fd(), reading, writing && stream});
        watched.push_back({set, set->fd_array[index], std::move(entry), requests.size() - 1});
    }
    return 0;
}

// Milliseconds of the time-out, -1 for none; nullopt for a time-out that makes no sense.
std::optional<long long> TimeoutMs(const timeval* timeout)
{
    if (timeout == nullptr) {
        return -1;
    }
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) {
        return std::nullopt;
    }
    // Microseconds round up, so the wait never ends early: 1 s and 1 µs gives 1001 ms. The result
    // is capped at INT_MAX.
    const long long ms = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    return std::min<long long>(ms, INT_MAX);
}

int CountReady(const std::vector<platform::radio::PollRequest>& requests)
{
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [](const auto& request) { return request.readable || request.writable; }));
}

// Whether a poll would find something ready now; looks at a copy, so that any thread may ask.
bool AnyReady(std::vector<platform::radio::PollRequest> requests)
{
    // A zero-time poll that returns an error counts as ready, as does any ready socket.
    return platform::radio::PollReadiness(requests, 0) != 0 || CountReady(requests) > 0;
}

// Polls until something is ready or the time-out (-1: none) has passed on the clock seam.
int Wait(std::vector<platform::radio::PollRequest>& requests, long long timeoutMs)
{
    // error holds the result of the last poll, and Wait returns it. A failed poll ends the wait
    // just as a ready socket does.
    int error = 0;
    const auto poll = [&](int ms) {
        error = platform::radio::PollReadiness(requests, ms);
        return error != 0 || CountReady(requests) > 0;
    };
    // The probe is copied before any poll, so isReady never touches the requests that the polls
    // update.
    const auto probe = requests;
    const auto isReady = [&probe] { return AnyReady(probe); };
    // A zero time-out polls once. With no time-out, an unlimited poll is handed to the clock's
    // WaitOutside. Otherwise the clock's WaitFor gives each remaining wait, rounded up to whole
    // milliseconds and capped at INT_MAX.
    if (timeoutMs == 0) {
        poll(0);
    } else if (timeoutMs < 0) {
        platform::CurrentClock().WaitOutside(isReady, [&] { poll(-1); });
    } else {
        platform::CurrentClock().WaitFor(platform::Milliseconds(timeoutMs), isReady, [&](platform::Duration wait) {
            const auto ms = std::chrono::ceil<platform::Milliseconds>(wait).count();
            return poll(static_cast<int>(std::min<long long>(ms, INT_MAX)));
        });
    }
    return error;
}

}  // namespace

int select(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout)
{
    using Calls = platform::winsock::WinsockCalls;
    using Faults = platform::winsock::WinsockFaults;
    if (const int error = platform::winsock::BeginCall(&Calls::select, &Faults::selectError); error != 0) {
        return Fail(error);
    }
    const auto timeoutMs = TimeoutMs(timeout);
    std::vector<Watched> watched;
    std::vector<platform::radio::PollRequest> requests;
    // A time-out with a negative field is WSAEINVAL, and then no set is gathered.
    int error = timeoutMs ? 0 : WSAEINVAL;
    // The sets are gathered in read, write, except order; once one set fails, the later ones are
    // skipped.
    for (const auto& [set, reading, writing] :
         {std::tuple{readSet, true, false}, std::tuple{writeSet, false, true}, std::tuple{exceptSet, false, false}}) {
        if (error == 0) {
            error = Gather(set, reading, writing, watched, requests);
        }
    }
    // Three null or empty sets give WSAEINVAL rather than a plain sleep.
    if (error == 0 && watched.empty()) {
        error = WSAEINVAL;
    }
    if (error != 0) {
        return Fail(error);
    }
    if (const int waitError = Wait(requests, *timeoutMs); waitError != 0) {
        // A failed poll gives an errno value, which FailFromErrno maps.
        return platform::winsock::FailFromErrno(waitError);
    }
    // The sets are emptied only after a successful wait, so on any error the caller's sets stay as
    // they were given.
    for (fd_set* set : {readSet, writeSet, exceptSet}) {
        if (set != nullptr) {
            set->fd_count = 0;
        }
    }
    // Each ready socket goes back into the set it came from, in its original order.
    for (const Watched& item : watched) {
        const auto& request = requests[item.request];
        if (request.readable || request.writable) {
            item.set->fd_array[item.set->fd_count++] = item.s;
        }
    }
    // The count is of set entries, not of sockets: one socket that is ready in both the read and
    // the write set counts 2.
    return CountReady(requests);
}
