#include "platform/radio/AirFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/radio/UniqueFd.h"

namespace platform::radio {

namespace {

std::string TemporaryNameFor(const std::string& path)
{
    static std::atomic<unsigned> serial{0};
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

int WriteAll(int fd, std::string_view content)
{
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

int WriteWholeFile(const std::string& path, std::string_view content)
{
    const std::string temporary = TemporaryNameFor(path);
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd.Valid()) {
        return errno;
    }
    int error = WriteAll(fd.Get(), content);
    fd.Reset();
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
    }
    return error;
}

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes)
{
    auto content = ReadFileStart(path, maxBytes + 1);
    if (content && content->size() > maxBytes) {
        return std::nullopt;
    }
    return content;
}

std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    if (!fd.Valid() || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string content;
    char chunk[4096];
    while (content.size() < maxBytes) {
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

std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(path.c_str()), ::closedir);
    if (!folder) {
        return names;
    }
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    return names;
}

void RemoveFilesIn(const std::string& path)
{
    for (const std::string& name : FolderEntries(path)) {
        const std::string entry = path + "/" + name;
        struct stat status {};
        if (::lstat(entry.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
            ::unlink(entry.c_str());
        }
    }
}

int EnsureFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) == 0) {
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return errno;
    }
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

}  // namespace platform::radio
