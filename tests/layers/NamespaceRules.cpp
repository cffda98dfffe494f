/*
 * Decides whether a file of the test code may open a given namespace, and whether a header of it
 * declares anything in its part's own namespace. Both rules ask PartOf for the file's part, map
 * that part to its own namespace, and let any part without one through.
 */
#include "tests/layers/NamespaceRules.h"

#include <algorithm>
#include <map>

#include "tests/layers/IncludeRules.h"

namespace quorrin::test {

namespace {

// The own namespace of the part of the test code that a file belongs to; empty outside it.
std::string OwnNamespace(const std::string& part)
{
    // Only these two parts have an own namespace. Every other part maps to "" and passes both
    // rules.
    static const std::map<std::string, std::string> ownNamespaces = {
        {"tests", "quorrin::test"},
        {"platform/testing", "platform::testing"},
    };
    const auto own = ownNamespaces.find(part);
    return own == ownNamespaces.end() ? "" : own->second;
}

}  // namespace

std::optional<std::string> BrokenNamespaceRule(const std::string& file, const std::string& name)
{
    const std::string part = PartOf(file);
    const std::string own = OwnNamespace(part);
    // An anonymous namespace (empty name) is always allowed, and the match is exact. In tests/,
    // quorrin::test passes, but quorrin::test::e2e and plain quorrin break the rule.
    if (own.empty() || name.empty() || name == own) {
        return std::nullopt;
    }
    return part + " opens no namespace but " + own + " and anonymous ones";
}

std::optional<std::string> BrokenHeaderRule(const std::string& file, const std::vector<std::string>& opened)
{
    const std::string part = PartOf(file);
    const std::string own = OwnNamespace(part);
    // A .cpp never needs its own namespace. A header passes if any opened name equals the own one
    // exactly, so a header that opens only quorrin, or only anonymous namespaces, fails.
    if (own.empty() || !file.ends_with(".h") || std::find(opened.begin(), opened.end(), own) != opened.end()) {
        return std::nullopt;
    }
    return "a header of " + part + " declares its names in " + own;
}

}  // namespace quorrin::test
