#include "platform/radio/DeviceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/radio/AirLayout.h"

namespace platform::radio {

namespace {

// A process that looks whether the device is in range holds a shared lock for an instant; a
// device that starts at that instant waits for it rather than think itself a duplicate.
constexpr int LOCK_ATTEMPTS = 200;
constexpr auto LOCK_RETRY_PAUSE = std::chrono::milliseconds(1);

int Flock(int fd, int operation)
{
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// Opened without blocking and kept only when it is a regular file: a FIFO or a device placed at
// the lock's path must not hold up the radio.
UniqueFd OpenLockFile(int device, int flags, int& error)
{
    UniqueFd fd(::openat(device, LOCK_FILE, flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0) {
        error = errno;
        return {};
    }
    if (!S_ISREG(status.st_mode)) {
        error = EINVAL;
        return {};
    }
    error = 0;
    return fd;
}

}  // namespace

int TakeDeviceLock(int device, UniqueFd& lock)
{
    int error = 0;
    UniqueFd fd = OpenLockFile(device, O_RDWR | O_CREAT, error);
    if (!fd.Valid()) {
        return error;
    }
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        error = Flock(fd.Get(), LOCK_EX | LOCK_NB);
        if (error == 0) {
            // Others read the lock to see the device in range, whatever the umask took from it.
            if (::fchmod(fd.Get(), 0600) != 0) {
                return errno;
            }
            lock = std::move(fd);
            return 0;
        }
        if (error != EWOULDBLOCK) {
            return error;
        }
        // Only lookers hold it shared; an exclusive holder refuses the shared lock as well.
        if (Flock(fd.Get(), LOCK_SH | LOCK_NB) != 0) {
            return EBUSY;
        }
        Flock(fd.Get(), LOCK_UN);
        // Real time: this waits for another process, not for anything of the program's timing.
        std::this_thread::sleep_for(LOCK_RETRY_PAUSE);
    }
    return EBUSY;
}

bool DeviceLockHeld(int device)
{
    int error = 0;
    const UniqueFd fd = OpenLockFile(device, O_RDONLY, error);
    if (!fd.Valid()) {
        return false;
    }
    return Flock(fd.Get(), LOCK_SH | LOCK_NB) == EWOULDBLOCK;
}

}  // namespace platform::radio
