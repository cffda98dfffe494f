// The layers of the tree as includes cross them: which part of the tree a file belongs to, and
// whether a file of one part may include a file of another; the same for the folders of tests/.
#pragma once

#include <optional>
#include <string>

namespace quorrin::test {

// The part of a path relative to the source folder: "Quorrinhand", "Quorrindesk", "shared",
// "platform/<area>", "tests", "bench" or "fuzz"; empty for a path outside them (a header of the
// system or of a library).
std::string PartOf(const std::string& path);

// The rule that a file of part `from` breaks by including a file of part `to`; nullopt when the
// include is allowed.
std::optional<std::string> BrokenLayerRule(const std::string& from, const std::string& to);

// The test folder of a path relative to the source folder: "tests/platform/<area>" or
// "tests/<folder>"; empty for a path outside them.
std::string TestFolderOf(const std::string& path);

// The rule that a file of test folder `from` breaks by including a file of test folder `to` (empty:
// no test folder); nullopt when the include is allowed.
std::optional<std::string> BrokenTestRule(const std::string& from, const std::string& to);

// The rule that a file of part `from` breaks by including the header `target` when that header
// is a seam that tests turn (an area's *Faults.h, the message box interceptor, the shell start
// observer): only its own area and test code include one. nullopt when the include is allowed.
std::optional<std::string> BrokenSeamRule(const std::string& from, const std::string& target);

}  // namespace quorrin::test
