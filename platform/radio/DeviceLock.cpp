#include "platform/radio/DeviceLock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <chrono>
#include <thread>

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

}  // namespace

int TakeDeviceLock(const std::string& lockPath, UniqueFd& lock)
{
    UniqueFd fd(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
        return errno;
    }
    for (int attempt = 0; attempt < LOCK_ATTEMPTS; ++attempt) {
        const int error = Flock(fd.Get(), LOCK_EX | LOCK_NB);
        if (error == 0) {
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

bool DeviceLockHeld(const std::string& lockPath)
{
    UniqueFd fd(::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd.Valid()) {
        return false;
    }
    return Flock(fd.Get(), LOCK_SH | LOCK_NB) == EWOULDBLOCK;
}

}  // namespace platform::radio
