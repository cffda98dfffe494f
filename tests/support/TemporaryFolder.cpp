/*
 * Creates a uniquely named folder under the system's temporary folder with mkdtemp. The destructor
 * removes the folder with its contents only if it was created.
 */
#include "tests/support/TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace quorrin::test {

namespace {

std::filesystem::path SystemTemporaryFolder()
{
    std::error_code error;
    const auto folder = std::filesystem::temp_directory_path(error);
    // Falls back to /tmp when the standard library cannot name a temporary folder.
    return error ? std::filesystem::path("/tmp") : folder;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string& prefix)
    : path_((SystemTemporaryFolder() / (prefix + "-XXXXXX")).string())
{
    // mkdtemp overwrites the XXXXXX in place in path_'s own buffer, so path_ then holds the real
    // name.
    made_ = ::mkdtemp(path_.data()) != nullptr;
    if (!made_) {
        path_ = "/nonexistent";
    }
}

TemporaryFolder::~TemporaryFolder()
{
    if (made_) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace quorrin::test
