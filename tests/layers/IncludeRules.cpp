/*
 * Decides whether an include that crosses parts of the tree is allowed. PartOf maps a path to its
 * part. BrokenLayerRule checks test support first, then programs, then the table of layers.
 * TestFolderOf and BrokenTestRule do the same for the folders of tests/, and BrokenSeamRule keeps
 * seam headers within their own area and test code. Each Broken* function returns the message of
 * the first rule broken, or nullopt.
 */
#include "tests/layers/IncludeRules.h"

#include <algorithm>
#include <vector>

namespace quorrin::test {

namespace {

struct Layer {
    std::string part;
    std::vector<std::string> mayInclude;  // besides the part itself
};

// The layers, lowest first: each part and the parts that its files may include.
const std::vector<Layer>& Layers()
{
    // A part may include only the parts in its list and itself. The order is for reading only,
    // since LayerOf finds an entry by its name.
    static const std::vector<Layer> layers = {
        {"platform/kernel", {}},
        {"platform/text", {"platform/kernel"}},
        {"platform/nled", {"platform/kernel", "platform/text"}},
        {"platform/shell", {"platform/kernel", "platform/text"}},
        {"platform/sdp", {"platform/kernel", "platform/text"}},
        {"platform/radio", {"platform/kernel", "platform/text", "platform/sdp"}},
        {"platform/winsock", {"platform/kernel", "platform/text", "platform/radio"}},
        {"platform/modules", {"platform/kernel", "platform/text", "platform/nled", "platform/shell"}},
        {"platform/framework",
         {"platform/kernel", "platform/text", "platform/radio", "platform/shell", "platform/winsock"}},
        {"platform/ui",
         {"platform/kernel", "platform/text", "platform/nled", "platform/radio", "platform/shell", "platform/winsock",
          "platform/framework"}},
        {"shared", {"platform/kernel", "platform/text"}},
        {"Quorrinhand",
         {"shared", "platform/kernel", "platform/text", "platform/nled", "platform/shell", "platform/radio",
          "platform/sdp", "platform/winsock", "platform/modules", "platform/framework", "platform/ui"}},
        {"Quorrindesk",
         {"shared", "platform/kernel", "platform/text", "platform/nled", "platform/shell", "platform/radio",
          "platform/sdp", "platform/winsock", "platform/modules", "platform/framework", "platform/ui"}},
    };
    return layers;
}

// Parts that production code may not include; a file in one of them is exempt from the seam rule.
const std::vector<std::string> kTestSupport = {"platform/testing", "tests", "bench", "fuzz"};

// The one test folder that every other may include.
const std::string kSharedTestFolder = "tests/support";

bool IsIn(const std::string& part, const std::vector<std::string>& parts)
{
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

bool IsProgram(const std::string& part)
{
    return part == "Quorrinhand" || part == "Quorrindesk";
}

const Layer* LayerOf(const std::string& part)
{
    for (const Layer& layer : Layers()) {
        if (layer.part == part) {
            return &layer;
        }
    }
    return nullptr;
}

bool IsSeam(const std::string& path)
{
    return path.ends_with("Faults.h") || path == "platform/framework/MessageBoxInterceptor.h" ||
           path == "platform/shell/ShellStartObserver.h" || path == "platform/ui/TerminalWaits.h";
}

// Joins with a comma and a space: {"a", "b"} gives "a, b".
std::string Listed(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : ", ") + part;
    }
    return text;
}

}  // namespace

std::string PartOf(const std::string& path)
{
    // "platform/kernel/Clock.h" gives "platform/kernel", and "Quorrindesk/X.cpp" gives
    // "Quorrindesk". "platform/X.h" and "vector" give "", because they lack the second or the
    // first slash.
    const auto slash = path.find('/');
    const std::string top = path.substr(0, slash);
    if (top == "platform" && slash != std::string::npos) {
        const auto next = path.find('/', slash + 1);
        return next == std::string::npos ? "" : path.substr(0, next);
    }
    const bool known = IsProgram(top) || top == "shared" || IsIn(top, kTestSupport);
    return known && slash != std::string::npos ? top : "";
}

std::optional<std::string> BrokenLayerRule(const std::string& from, const std::string& to)
{
    // A header outside every part, such as a system header, is allowed here, and so is any include
    // within the same part.
    if (to.empty() || to == from) {
        return std::nullopt;
    }
    // Test support is checked first, so a program that includes tests/ gets this message rather
    // than a program rule.
    if (IsIn(to, kTestSupport)) {
        return "production code never includes test support";
    }
    if (IsProgram(from) && IsProgram(to)) {
        return "a program never includes the other program";
    }
    if (IsProgram(to)) {
        return "the platform and shared never include a program";
    }
    const Layer* layer = LayerOf(from);
    if (layer == nullptr) {
        return from + " has no place in the table of layers";
    }
    // platform/kernel has the one empty list.
    if (layer->mayInclude.empty()) {
        return from + " lies lowest and includes no other part";
    }
    if (!IsIn(to, layer->mayInclude)) {
        return from + " includes only what lies below it: " + Listed(layer->mayInclude);
    }
    return std::nullopt;
}

std::string TestFolderOf(const std::string& path)
{
    if (!path.starts_with("tests/")) {
        return "";
    }
    // "tests/platform/kernel/X.cpp" needs three slashes and gives "tests/platform/kernel";
    // "tests/layers/A.cpp" gives "tests/layers"; "tests/A.cpp" gives "".
    const auto depth = path.starts_with("tests/platform/") ? 3 : 2;
    std::size_t end = 0;
    for (int i = 0; i < depth; ++i) {
        end = path.find('/', end + 1);
        if (end == std::string::npos) {
            return "";
        }
    }
    return path.substr(0, end);
}

std::optional<std::string> BrokenTestRule(const std::string& from, const std::string& to)
{
    // A target outside tests/ is allowed here; the layer and seam rules govern it.
    if (to.empty() || to == from || to == kSharedTestFolder) {
        return std::nullopt;
    }
    return from + " includes of tests/ only its own files and " + kSharedTestFolder;
}

std::optional<std::string> BrokenSeamRule(const std::string& from, const std::string& target)
{
    // Allowed when the target is no seam, when the target lies in from's own part (platform/kernel
    // including platform/kernel/KernelFaults.h), or when from is test support.
    if (!IsSeam(target) || PartOf(target) == from || IsIn(from, kTestSupport)) {
        return std::nullopt;
    }
    return "a seam is included only by its own area and by test code";
}

}  // namespace quorrin::test
