// Writing to a terminal that nobody may be reading: what it takes, and never waiting on it past
// a deadline. The descriptor is opened without blocking. Async-signal-safe.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// CLOCK_MONOTONIC, in nanoseconds.
long long MonotonicNs();
// Writes what fd takes without waiting; nullopt when writing fails.
std::optional<std::size_t> WriteTaken(int fd, std::string_view bytes);
// Writes what fd takes until the deadline, on the clock of MonotonicNs.
void WriteUntil(int fd, std::string_view bytes, long long deadlineNs);

}  // namespace platform
