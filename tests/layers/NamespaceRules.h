// The one namespace of each part of the test code: quorrin::test for tests/, platform::testing for
// platform/testing; anonymous ones besides it hold a file's own helpers.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorrin::test {

// The rule that the file (relative to the source folder) breaks by opening the namespace `name`
// (empty: an anonymous one); nullopt when it may, and for every file outside the test code.
std::optional<std::string> BrokenNamespaceRule(const std::string& file, const std::string& name);

// The rule that a header of the test code breaks when none of the namespaces it opens (`opened`)
// is its part's own: what it declares is then nobody's. nullopt for every other file.
std::optional<std::string> BrokenHeaderRule(const std::string& file, const std::vector<std::string>& opened);

}  // namespace quorrin::test
