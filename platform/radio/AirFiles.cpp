/*
 * File helpers for the air that work relative to folder descriptors and open everything
 * close-on-exec. They open or create folders and give the owner back its rights. They write files
 * whole through a temporary and a rename, read files up to a byte limit, and list and remove
 * entries. Failure comes back as an errno value, nullopt or an empty result.
 */
#include "platform/radio/AirFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

namespace platform::radio {

namespace {

std::string TemporaryName()
{
    static std::atomic<unsigned> serial{0};
    // The process id keeps names from different processes apart, and the counter keeps apart names
    // from threads of one process. For example, ".tmp-4242-0" is followed by ".tmp-4242-1".
    return ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

int WriteAll(int fd, std::string_view content)
{
    // A write may take only part of the content. The loop drops what was written and retries after
    // an interrupted call.
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

UniqueFd OpenFolderAt(int parent, const std::string& name)
{
    return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

int SetModeThrough(int fd, mode_t mode)
{
    // On Linux, fchmod fails on a descriptor opened with O_PATH, but chmod through its
    // /proc/self/fd entry reaches the same object.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::chmod(path.c_str(), mode) == 0 ? 0 : errno;
}

int ReopenOwnFolder(int held, const struct stat& status, UniqueFd& folder)
{
    // Opening "." below needs the owner's read and search rights, so those are restored first.
    if ((status.st_mode & S_IRWXU) != S_IRWXU) {
        if (const int error = SetModeThrough(held, 0700); error != 0) {
            return error;
        }
    }
    folder.Reset(::openat(held, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.Valid() ? 0 : errno;
}

int OpenOwnFolder(int parent, const std::string& name, UniqueFd& folder)
{
    // The umask may have taken rights from the new folder; ReopenOwnFolder gives them back.
    if (::mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    // O_PATH with O_NOFOLLOW opens a link itself instead of failing. The fstat below then sees the
    // link, and it is rejected as ENOTDIR.
    const UniqueFd held(::openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!held.Valid() || ::fstat(held.Get(), &status) != 0) {
        return errno;
    }
    if (!S_ISDIR(status.st_mode)) {
        return ENOTDIR;
    }
    return ReopenOwnFolder(held.Get(), status, folder);
}

int WriteWholeFile(int folder, const std::string& name, std::string_view content)
{
    const std::string temporary = TemporaryName();
    UniqueFd fd(::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
        return errno;
    }
    // fchmod sets exactly 0600, whatever the umask took away at creation.
    int error = ::fchmod(fd.Get(), 0600) == 0 ? WriteAll(fd.Get(), content) : errno;
    fd.Reset();
    if (error == 0 && ::renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        error = errno;
    }
    // On any failure the temporary file is removed, so the folder keeps only the old file.
    if (error != 0) {
        ::unlinkat(folder, temporary.c_str(), 0);
    }
    return error;
}

std::optional<std::string> ReadSmallFile(int folder, const std::string& name, std::size_t maxBytes)
{
    // One byte more than the limit is read to tell a file of exactly maxBytes from a larger one.
    // With maxBytes 1, "a" is returned and "ab" gives nullopt.
    auto content = ReadFileStart(folder, name, maxBytes + 1);
    if (content && content->size() > maxBytes) {
        return std::nullopt;
    }
    return content;
}

std::optional<std::string> ReadFileStart(int folder, const std::string& name, std::size_t maxBytes)
{
    // O_NONBLOCK keeps the open of a FIFO from blocking, and the S_ISREG check then rejects it.
    UniqueFd fd(::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string content;
    char chunk[4096];
    while (content.size() < maxBytes) {
        // Each read asks for at most the bytes still wanted, so content never exceeds maxBytes.
        // For example, maxBytes 249 takes a single read of 249 bytes.
        const ssize_t got = ::read(fd.Get(), chunk, std::min(sizeof chunk, maxBytes - content.size()));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        content.append(chunk, static_cast<std::size_t>(got));
    }
    return content;
}

std::vector<std::string> FolderEntries(int folder)
{
    std::vector<std::string> names;
    // A listing of its own: a duplicate of the descriptor would share its reading position.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // fdopendir takes over listed, so closedir closes it. Only when fdopendir fails is listed
    // closed by hand.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(listed >= 0 ? ::fdopendir(listed) : nullptr, ::closedir);
    if (!listing) {
        if (listed >= 0) {
            ::close(listed);
        }
        return names;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

void RemoveFilesIn(int folder)
{
    for (const std::string& name : FolderEntries(folder)) {
        struct stat status {};
        // AT_SYMLINK_NOFOLLOW stats a link itself, so a link to a folder is removed. Entries that
        // vanish in the meantime are skipped, and unlink failures are ignored.
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(status.st_mode)) {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

}  // namespace platform::radio
