/*
 * Opens Unix stream sockets to a path and writes raw bytes to them using plain POSIX calls. Both
 * connect functions share one helper that returns a connected descriptor or -1 and closes a socket
 * whose connect failed. SendRaw reports success only when every byte went in one send.
 */
#include "RawConnection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorrin::test {

namespace {

int Connect(const std::string& path, int type)
{
    const int fd = ::socket(AF_UNIX, type, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // At most size - 1 bytes are copied, so the zero-initialised address keeps a terminating zero;
    // a longer path is cut short.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // A failed socket call and a failed connect both return -1, and a descriptor that was opened
    // is closed first.
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}

}  // namespace

int ConnectUnixSocket(const std::string& path)
{
    return Connect(path, SOCK_STREAM);
}

int ConnectUnixSocketAtOnce(const std::string& path)
{
    // With a non-blocking socket, connect returns an error at once instead of waiting.
    return Connect(path, SOCK_STREAM | SOCK_NONBLOCK);
}

bool SendRaw(int fd, const std::string& bytes)
{
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE. A
    // partial send also counts as failure.
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

}  // namespace quorrin::test
