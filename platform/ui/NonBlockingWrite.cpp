/*
 * WriteTaken pushes bytes until the descriptor would block; WriteUntil alternates it with polls
 * for room, cut off at the deadline.
 */
#include "platform/ui/NonBlockingWrite.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

long long MonotonicNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::optional<std::size_t> WriteTaken(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            break;
        } else if (written == 0 || errno != EINTR) {
            return std::nullopt;
        }
    }
    return done;
}

void WriteUntil(int fd, std::string_view bytes, long long deadlineNs)
{
    while (true) {
        const std::optional<std::size_t> done = WriteTaken(fd, bytes);
        if (!done) {
            return;
        }
        bytes.remove_prefix(*done);
        pollfd room = {fd, POLLOUT, 0};
        const long long left = deadlineNs - MonotonicNs();
        if (bytes.empty() || left <= 0) {
            return;
        }
        // Poll takes whole milliseconds, so 2.5 ms left waits 2; an interrupted poll loops back to
        // write again.
        if (poll(&room, 1, static_cast<int>(left / 1'000'000)) < 0 && errno != EINTR) {
            return;
        }
    }
}

}  // namespace platform
