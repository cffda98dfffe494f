// The one namespace of each part of the test code: quorrin::test for tests/, platform::testing for
// platform/testing; anonymous ones besides it hold a file's own helpers.
#pragma once

#include <optional>
#include <string>

namespace quorrin::test {

// The rule that the file (relative to the source folder) breaks by opening the namespace `name`
// (empty: an anonymous one); nullopt when it may, and for every file outside the test code.
std::optional<std::string> BrokenNamespaceRule(const std::string& file, const std::string& name);

}  // namespace quorrin::test
