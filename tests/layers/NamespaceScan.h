// The namespaces that a source opens, read line by line. A line opens a namespace when it begins
// with `namespace X {` (or `inline namespace X {`); several on one line are one name
// (`namespace a { namespace b {` opens a::b). What follows `//` is not read, nor is a line that
// begins with a comment or a string, and an alias (`namespace fs = std::filesystem;`) opens
// nothing. Not seen: a namespace opened after other code on its line, with its brace on the next
// line (the tree's style keeps it on the line), by a macro or inside a block comment.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quorrin::test {

struct OpenedNamespace {
    int line;
    std::string name;  // "a::b"; empty for an anonymous one
};

std::vector<OpenedNamespace> NamespacesIn(const std::string& text);

// The namespaces of a file relative to the source folder.
std::vector<OpenedNamespace> NamespacesOf(const std::filesystem::path& root, const std::string& file);

}  // namespace quorrin::test
