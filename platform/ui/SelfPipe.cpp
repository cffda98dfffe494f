/*
 * Wraps a non-blocking, close-on-exec pipe: Notify writes one byte so that a poller sees the read
 * end ready, and Drain empties the pipe so the next poll blocks again.
 */
#include "platform/ui/SelfPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

SelfPipe::SelfPipe()
{
    if (pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
}

SelfPipe::~SelfPipe()
{
    close(ends_[0]);
    close(ends_[1]);
}

void SelfPipe::Notify() const
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(ends_[1], &byte, 1);
    errno = savedErrno;
}

void SelfPipe::Drain() const
{
    char bytes[64];
    while (read(ends_[0], bytes, sizeof(bytes)) > 0) {
    }
}

}  // namespace platform
