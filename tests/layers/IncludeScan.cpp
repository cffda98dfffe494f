/*
 * Lists the source files under the tree's top folders as sorted paths relative to the root, and
 * reads each file's #include lines with the path each one names. A quoted include is resolved
 * beside the including file when that file exists, and is otherwise taken as written. An angle
 * include is always taken as written. Both are normalised so that they compare with the listed
 * paths.
 */
#include "tests/layers/IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>

namespace quorrin::test {

namespace {

namespace fs = std::filesystem;

// Extensions are compared exactly, so ".H" or ".C" are not counted as sources.
const std::set<std::string> kSourceExtensions = {".h", ".hpp", ".cpp", ".cc", ".cxx", ".inl", ".ipp"};

bool IsSource(const fs::directory_entry& entry)
{
    return entry.is_regular_file() && kSourceExtensions.count(entry.path().extension().string()) != 0;
}

std::string Relative(const fs::path& root, const fs::path& path)
{
    return path.lexically_relative(root).generic_string();
}

// If "tests/layers/A.cpp" includes "X.h" and tests/layers/X.h exists, the result is
// "tests/layers/X.h"; otherwise it is "X.h". lexically_normal folds away ".." and ".".
std::string Resolved(const fs::path& root, const std::string& file, char opening, const std::string& name)
{
    if (opening == '"') {
        const fs::path beside = (root / file).parent_path() / name;
        if (fs::exists(beside)) {
            return Relative(root, beside.lexically_normal());
        }
    }
    return fs::path(name).lexically_normal().generic_string();
}

// The sources under the given top folders, sorted, less those under `skipped`.
std::vector<std::string> SourcesUnder(const fs::path& root, const std::vector<std::string>& tops,
                                      const std::string& skipped)
{
    std::vector<std::string> sources;
    for (const std::string& top : tops) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string path = Relative(root, entry.path());
            // The skipped prefix ends in a slash, so only files inside platform/testing/ are left
            // out.
            if (IsSource(entry) && (skipped.empty() || !path.starts_with(skipped))) {
                sources.push_back(path);
            }
        }
    }
    // Sorted because the order of directory iteration is unspecified.
    std::sort(sources.begin(), sources.end());
    return sources;
}

}  // namespace

std::vector<std::string> ProductionSources(const fs::path& root)
{
    return SourcesUnder(root, {"Quorrinhand", "Quorrindesk", "shared", "platform"}, "platform/testing/");
}

std::vector<std::string> TestSources(const fs::path& root)
{
    return SourcesUnder(root, {"tests"}, "");
}

std::vector<std::string> PlatformTestingSources(const fs::path& root)
{
    return SourcesUnder(root, {"platform/testing"}, "");
}

std::vector<Include> IncludesOf(const fs::path& root, const std::string& file)
{
    // Matches an include at the start of a line with optional spaces around '#', and captures the
    // opening character and the name; lines are counted from 1.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<Include> includes;
    std::ifstream in(root / file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, includeLine)) {
            includes.push_back({file, line, Resolved(root, file, match[1].str()[0], match[2].str())});
        }
    }
    return includes;
}

}  // namespace quorrin::test
