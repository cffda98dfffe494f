#include "tests/layers/NamespaceRules.h"

#include <map>

#include "tests/layers/IncludeRules.h"

namespace quorrin::test {

std::optional<std::string> BrokenNamespaceRule(const std::string& file, const std::string& name)
{
    static const std::map<std::string, std::string> ownNamespaces = {
        {"tests", "quorrin::test"},
        {"platform/testing", "platform::testing"},
    };
    const std::string part = PartOf(file);
    const auto own = ownNamespaces.find(part);
    if (own == ownNamespaces.end() || name.empty() || name == own->second) {
        return std::nullopt;
    }
    return part + " opens no namespace but " + own->second + " and anonymous ones";
}

}  // namespace quorrin::test
