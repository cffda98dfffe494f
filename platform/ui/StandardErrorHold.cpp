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

namespace {

using platform::StandardErrorHold;

enum State { kIdle, kHolding, kReleased };

// Static, and written only by the reader while held, so that a signal handler may read it:
// the bytes below size are never changed again.
struct Held {
    std::atomic<State> state{kIdle};
    int saved = -1;     // the standard error given back
    int readEnd = -1;   // of the pipe that standard error is meanwhile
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

void WriteAll(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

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
void WriteDropped(int fd, unsigned long long dropped, bool endsLine)
{
    char digits[24];
    std::size_t count = 0;
    do {
        digits[sizeof(digits) - 1 - count++] = static_cast<char>('0' + dropped % 10);
        dropped /= 10;
    } while (dropped > 0);
    if (!endsLine) {
        WriteAll(fd, "\n", 1);
    }
    WriteAll(fd, "(", 1);
    WriteAll(fd, digits + sizeof(digits) - count, count);
    constexpr char kRest[] = " more bytes of standard error were dropped)\n";
    WriteAll(fd, kRest, sizeof(kRest) - 1);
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
    held.saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (held.saved < 0 || dup2(ends[1], STDERR_FILENO) < 0) {
        close(ends[0]);
        close(ends[1]);
        if (held.saved >= 0) {
            close(held.saved);
        }
        held.saved = -1;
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
    held.readEnd = -1;
    held.saved = -1;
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
    WriteAll(STDERR_FILENO, held.bytes, size);
    if (const unsigned long long dropped = held.dropped.load(std::memory_order_relaxed)) {
        WriteDropped(STDERR_FILENO, dropped, size == 0 || held.bytes[size - 1] == '\n');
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
