#include "platform/ui/StandardErrorHold.h"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/ui/NonBlockingWrite.h"

namespace {

using platform::MonotonicNs;
using platform::StandardErrorHold;
using platform::WriteUntil;

enum State { kIdle, kHolding, kReleased };

// Static, and written only by the reader while held, so that a signal handler may read it:
// the bytes below size are never changed again.
struct Held {
    std::atomic<State> state{kIdle};
    int saved = -1;    // the standard error given back
    int out = -1;      // a description of it of its own that never blocks, or saved
    int readEnd = -1;  // of the pipe that standard error is meanwhile
    const platform::SelfPipe* stop = nullptr;
    char bytes[StandardErrorHold::kKept];
    std::atomic<std::size_t> size{0};
    std::atomic<unsigned long long> dropped{0};
    std::atomic<bool> drained{false};
};

Held held;

// How long Release waits for the reader to take the rest of the pipe; it waits in vain only
// when the reader itself has crashed.
constexpr int kDrainWaitMs = 1000;
// How long Release writes to a terminal that takes nothing: nobody may be reading it.
constexpr long long kWriteWaitNs = 200'000'000;

void Keep(const char* bytes, std::size_t count)
{
    const std::size_t size = held.size.load(std::memory_order_relaxed);
    const std::size_t kept = std::min(count, StandardErrorHold::kKept - size);
    std::memcpy(held.bytes + size, bytes, kept);
    held.size.store(size + kept, std::memory_order_release);
    held.dropped.fetch_add(count - kept, std::memory_order_relaxed);
}

void WaitUntilDrained()
{
    const timespec pause = {0, 1'000'000};
    for (int waited = 0; waited < kDrainWaitMs && !held.drained.load(std::memory_order_acquire); ++waited) {
        nanosleep(&pause, nullptr);
    }
}

// "\n(1234 more bytes of standard error were dropped)\n", without the allocator.
std::string_view DroppedLine(unsigned long long dropped, bool endsLine, char (&line)[80])
{
    constexpr std::string_view kRest = " more bytes of standard error were dropped)\n";
    char* end = line + sizeof(line) - kRest.size();
    std::copy(kRest.begin(), kRest.end(), end);
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + dropped % 10);
        dropped /= 10;
    } while (dropped > 0);
    *--begin = '(';
    if (!endsLine) {
        *--begin = '\n';
    }
    return {begin, static_cast<std::size_t>(line + sizeof(line) - begin)};
}

}  // namespace

namespace platform {

StandardErrorHold::StandardErrorHold(bool hold)
{
    if (!hold) {
        return;
    }
    if (held.state.load() != kIdle) {
        throw std::logic_error("standard error is held already");
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    // A terminal's own description is shared with the shell, which must not find it
    // non-blocking, so it is opened again; one this user may not open again, and a file, which
    // never holds a writer up, are written as they are.
    held.out = isatty(STDERR_FILENO) ? open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    held.saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (held.saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
        close(ends[0]);
        close(ends[1]);
        for (int* fd : {&held.saved, &held.out}) {
            if (*fd >= 0) {
                close(*fd);
            }
            *fd = -1;
        }
        return;
    }
    close(ends[1]);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    held.readEnd = ends[0];
    held.stop = &stop_;
    held.size = 0;
    held.dropped = 0;
    held.drained = false;
    held.state = kHolding;
    reader_ = std::thread(&StandardErrorHold::Read, this, ends[0]);
}

StandardErrorHold::~StandardErrorHold()
{
    if (!reader_.joinable()) {
        return;
    }
    Release();
    reader_.join();
    close(held.readEnd);
    close(held.saved);
    if (held.out >= 0) {
        close(held.out);
    }
    held.readEnd = -1;
    held.saved = -1;
    held.out = -1;
    held.stop = nullptr;
    held.state = kIdle;
}

void StandardErrorHold::Release()
{
    State expected = kHolding;
    if (!held.state.compare_exchange_strong(expected, kReleased)) {
        return;
    }
    // From here on writers reach the terminal again; the reader takes what is left in the pipe.
    dup2(held.saved, STDERR_FILENO);
    held.stop->Notify();
    WaitUntilDrained();
    const std::size_t size = held.size.load(std::memory_order_acquire);
    const int out = held.out >= 0 ? held.out : STDERR_FILENO;
    const long long deadline = MonotonicNs() + kWriteWaitNs;
    WriteUntil(out, {held.bytes, size}, deadline);
    if (const unsigned long long dropped = held.dropped.load(std::memory_order_relaxed)) {
        char line[80];
        WriteUntil(out, DroppedLine(dropped, size == 0 || held.bytes[size - 1] == '\n', line), deadline);
    }
}

// Until Release, then on until the pipe is empty.
void StandardErrorHold::Read(int readEnd)
{
    pollfd fds[2] = {{readEnd, POLLIN, 0}, {stop_.ReadEnd(), POLLIN, 0}};
    bool stopping = false;
    char chunk[4096];
    while (true) {
        const ssize_t count = read(readEnd, chunk, sizeof(chunk));
        if (count > 0) {
            Keep(chunk, static_cast<std::size_t>(count));
            continue;
        }
        if (count == 0 || stopping || (errno != EAGAIN && errno != EINTR)) {
            break;
        }
        if (poll(fds, 2, -1) > 0 && fds[1].revents != 0) {
            stopping = true;
        }
    }
    held.drained.store(true, std::memory_order_release);
}

}  // namespace platform
