/*
 * Finds and checks the folder the programs share. The path comes from the environment with two
 * fallbacks. PrepareAir creates the folder and rejects a link. It then holds the folder by an
 * O_PATH descriptor, checks the owner and write rights through it, and only then reopens the
 * folder for reading.
 */
#include "platform/radio/AirFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/radio/AirFiles.h"

namespace platform::radio {

std::string AirPathFromEnvironment()
{
    if (const char* air = std::getenv("QUORRIN_RADIO_DIR"); air != nullptr && *air != '\0') {
        return air;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        return std::string(runtime) + "/quorrin-radio";
    }
    return "/tmp/quorrin-radio-" + std::to_string(::getuid());
}

int PrepareAir(const std::string& path, UniqueFd& folder, std::string& problem)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        // errno is saved first, since building the message may change it.
        const int error = errno;
        problem = "the air folder " + path + " cannot be created: " + std::strerror(error);
        return error;
    }
    struct stat status {};
    // If lstat fails, the open below reports the error instead.
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        problem = "the air folder " + path + " is a symbolic link";
        return ELOOP;
    }
    // Held without following a link, then checked through the held folder itself; holding it
    // needs none of its rights, so that one that lacks them can be given them back.
    const UniqueFd held(::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!held.Valid() || ::fstat(held.Get(), &status) != 0) {
        const int error = errno;
        problem = "the air folder " + path + " is not a folder: " + std::strerror(error);
        return error;
    }
    // Checked through the held descriptor, so the folder tested is the one returned, even if the
    // path was swapped after the lstat.
    if (status.st_uid != ::getuid()) {
        problem = "the air folder " + path + " belongs to another user";
        return EPERM;
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        problem = "the air folder " + path + " is writable by others";
        return EPERM;
    }
    // May chmod the folder to 0700 when its owner lacks any right, which also removes the group's
    // and others' rights.
    if (const int error = ReopenOwnFolder(held.Get(), status, folder); error != 0) {
        problem = "the air folder " + path + " cannot be opened: " + std::strerror(error);
        return error;
    }
    return 0;
}

}  // namespace platform::radio
