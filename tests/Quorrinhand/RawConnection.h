// A plain Unix-socket connection, kept apart from the platform's socket declarations.
#pragma once

#include <string>

namespace quorrin::test {

// The connected descriptor, or -1.
int ConnectUnixSocket(const std::string& path);
// As ConnectUnixSocket, but fails at once instead of waiting when the listener's queue is full.
int ConnectUnixSocketAtOnce(const std::string& path);
// All of bytes on fd; false when they did not go, as when the peer has closed.
bool SendRaw(int fd, const std::string& bytes);

}  // namespace quorrin::test
