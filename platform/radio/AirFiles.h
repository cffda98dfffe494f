// Files of the air: small files written whole and read back, folder listings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::radio {

// Writes a temporary file beside path and renames it over path, so that readers see the old
// content or the new one, never a part. Returns 0 or an errno value.
int WriteWholeFile(const std::string& path, std::string_view content);
// nullopt when the file cannot be read, is not a regular file or is larger than maxBytes.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);
// The first maxBytes bytes of a regular file, or all of a shorter one; nullopt as above.
std::optional<std::string> ReadFileStart(const std::string& path, std::size_t maxBytes);
// The names in a folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& path);
// Removes every entry of the folder that is not itself a folder.
void RemoveFilesIn(const std::string& path);
// Creates the folder with mode 0700 unless a folder (not a symbolic link) is there.
int EnsureFolder(const std::string& path);

}  // namespace platform::radio
