/*
 * Finds the namespaces that a source opens, line by line. NamespacesOf reads a whole file under
 * the source folder and passes its text to NamespacesIn, which does the matching.
 */
#include "tests/layers/NamespaceScan.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace quorrin::test {

std::vector<OpenedNamespace> NamespacesIn(const std::string& text)
{
    // This regex only admits a line whose first word is namespace or inline namespace. A comment
    // or string that mentions a namespace further along the line is skipped.
    static const std::regex opensALine(R"(^\s*(inline\s+)?namespace\b)");
    // Each match must reach its opening brace, so an alias such as namespace fs = std::filesystem;
    // opens nothing.
    static const std::regex opening(R"(namespace\s*([A-Za-z_][\w:]*)?\s*\{)");
    std::vector<OpenedNamespace> opened;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!std::regex_search(line, opensALine)) {
            continue;
        }
        // Cutting at the first // drops a trailing comment. For example, namespace a { //
        // namespace b { yields only a.
        const std::string code = line.substr(0, line.find("//"));
        bool opens = false;
        std::string name;
        for (std::sregex_iterator it(code.begin(), code.end(), opening), end; it != end; ++it) {
            opens = true;
            const std::string part = (*it)[1].str();
            if (!part.empty()) {
                // The names on one line are joined. namespace quorrin { namespace test { yields
                // quorrin::test, and an anonymous one adds nothing, so namespace a { namespace {
                // yields just a.
                name += (name.empty() ? "" : "::") + part;
            }
        }
        if (opens) {
            opened.push_back({number, name});
        }
    }
    return opened;
}

std::vector<OpenedNamespace> NamespacesOf(const std::filesystem::path& root, const std::string& file)
{
    std::ifstream in(root / file);
    std::ostringstream text;
    text << in.rdbuf();
    return NamespacesIn(text.str());
}

}  // namespace quorrin::test
