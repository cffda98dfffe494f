// The sources of the production code, of the tests and of platform/testing, and their include
// lines, read from the source folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorrin::test {

struct Include {
    std::string file;  // the including file, relative to the source folder
    int line;
    std::string target;  // the included file as the compiler finds it, relative to the source folder
};

// Every source and header of the programs, shared/ and platform/ except its test support.
std::vector<std::string> ProductionSources(const std::filesystem::path& root);

// Every source and header under tests/.
std::vector<std::string> TestSources(const std::filesystem::path& root);

// Every source and header of platform/testing.
std::vector<std::string> PlatformTestingSources(const std::filesystem::path& root);

// The include lines of one file. A quoted name that names a file beside the includer is taken
// from there, as the compiler does.
std::vector<Include> IncludesOf(const std::filesystem::path& root, const std::string& file);

}  // namespace quorrin::test
