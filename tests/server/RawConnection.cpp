/*
 * Opens a stream connection to the Unix socket at path and returns the descriptor, or -1 after
 * closing any socket it opened.
 */
#include "RawConnection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

int ConnectUnixSocket(const std::string& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // A long path is cut off one byte short, so the zeroed address stays terminated.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return -1;
    }
    return fd;
}
