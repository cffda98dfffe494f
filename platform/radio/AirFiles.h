// Files of the air, reached through descriptors of their folders: a folder is opened once without
// following a link, and every file in it is made, read, renamed and removed relative to it, so
// that a link swapped in where a folder or file belongs leads nowhere outside the air.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/radio/UniqueFd.h"

namespace platform::radio {

// The folder name in parent (a descriptor, or AT_FDCWD for a path), opened for reading without
// following a link; invalid when it is absent, a link or no folder.
UniqueFd OpenFolderAt(int parent, const std::string& name);
// Makes the folder (0700 whatever the umask) unless it is there, and opens it as above. ENOTDIR
// when a link or anything but a folder stands there.
int OpenOwnFolder(int parent, const std::string& name, UniqueFd& folder);
// The folder that held (opened with O_PATH) refers to, opened for reading; when its status says
// it lacks any of its owner's rights, it gets 0700 back first.
int ReopenOwnFolder(int held, const struct stat& status, UniqueFd& folder);
// Sets the mode of what fd refers to, also through a descriptor opened with O_PATH.
int SetModeThrough(int fd, mode_t mode);

// Writes a temporary file (0600) in the folder and renames it over name, so that readers see the
// old content or the new one, never a part. Returns 0 or an errno value.
int WriteWholeFile(int folder, const std::string& name, std::string_view content);
// nullopt when the file cannot be read, is not a regular file or is larger than maxBytes.
std::optional<std::string> ReadSmallFile(int folder, const std::string& name, std::size_t maxBytes);
// The first maxBytes bytes of a regular file, or all of a shorter one; nullopt as above.
std::optional<std::string> ReadFileStart(int folder, const std::string& name, std::size_t maxBytes);
// The names in a folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> FolderEntries(int folder);
// Removes every entry of the folder that is not itself a folder (a link itself, not its target).
void RemoveFilesIn(int folder);

}  // namespace platform::radio
