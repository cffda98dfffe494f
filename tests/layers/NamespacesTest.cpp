/*
 * Checks the namespace rules of the test code at three levels. Two tests scan every file of tests/
 * and platform/testing and require an empty report of broken rules. A table calls BrokenHeaderRule
 * directly. A parameterised suite runs text snippets through NamespacesIn and BrokenNamespaceRule
 * to fix both what the scanner reads and which rule each text breaks. Shown writes the empty name
 * of an anonymous namespace as "anonymous" in reports and expectations.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/layers/IncludeScan.h"
#include "tests/layers/NamespaceRules.h"
#include "tests/layers/NamespaceScan.h"

using namespace quorrin::test;

namespace {

const std::filesystem::path kSourceFolder = QUORRIN_SOURCE_DIR;

std::string Shown(const std::string& name)
{
    return name.empty() ? "anonymous" : name;
}

// Every source and header of tests/ and of platform/testing.
std::vector<std::string> TestCodeSources()
{
    // The test code spans two parts, so both file lists are joined and checked under the same
    // rules.
    std::vector<std::string> files = TestSources(kSourceFolder);
    const std::vector<std::string> testing = PlatformTestingSources(kSourceFolder);
    files.insert(files.end(), testing.begin(), testing.end());
    return files;
}

TEST(Namespaces, TheTestCodeOpensOnlyItsOwn)
{
    const std::vector<std::string> files = TestCodeSources();
    // seen collects every name opened, so the test can prove that the scan reached files in each
    // own namespace and at least one anonymous one. Without this, a scan that read nothing would
    // pass.
    std::set<std::string> seen;
    std::string broken;
    for (const std::string& file : files) {
        for (const OpenedNamespace& opened : NamespacesOf(kSourceFolder, file)) {
            seen.insert(opened.name);
            if (const auto rule = BrokenNamespaceRule(file, opened.name)) {
                broken +=
                    file + ":" + std::to_string(opened.line) + " opens " + Shown(opened.name) + ": " + *rule + "\n";
            }
        }
    }
    // The empty string stands for an anonymous namespace, as in OpenedNamespace::name.
    for (const char* name : {"quorrin::test", "platform::testing", ""}) {
        EXPECT_EQ(seen.count(name), 1u) << "no file opens " << Shown(name);
    }
    EXPECT_EQ(broken, "");
}

TEST(Namespaces, EveryHeaderOfTheTestCodeDeclaresInItsOwn)
{
    const std::vector<std::string> files = TestCodeSources();
    std::string broken;
    for (const std::string& file : files) {
        // All of a file's namespaces are gathered before the rule is asked, because the header
        // rule passes when any one of them is the part's own.
        std::vector<std::string> opened;
        for (const OpenedNamespace& namespaceOpened : NamespacesOf(kSourceFolder, file)) {
            opened.push_back(namespaceOpened.name);
        }
        if (const auto rule = BrokenHeaderRule(file, opened)) {
            broken += file + ": " + *rule + "\n";
        }
    }
    EXPECT_EQ(broken, "");
}

TEST(Namespaces, AHeaderWithoutItsOwnNamespaceBreaksTheRule)
{
    const std::string kSupport = "a header of tests declares its names in quorrin::test";
    // Each row gives a file, the names it opens and the expected rule. {"", "quorrin::test"}
    // passes because one name matches. {"quorrin"} fails because only an exact match counts. A
    // .cpp, or a header outside the test code, passes with no namespaces at all.
    const struct {
        const char* file;
        std::vector<std::string> opened;
        std::optional<std::string> rule;
    } cases[] = {
        {"tests/support/WaitUntil.h", {"quorrin::test"}, std::nullopt},
        {"tests/support/WaitUntil.h", {"", "quorrin::test"}, std::nullopt},
        {"tests/support/WaitUntil.h", {}, kSupport},
        {"tests/support/WaitUntil.h", {""}, kSupport},
        {"tests/Quorrinhand/ServerFixture.h", {"quorrin"}, kSupport},
        {"tests/support/WaitUntil.cpp", {}, std::nullopt},
        {"platform/testing/PrivateAir.h", {"platform::testing"}, std::nullopt},
        {"platform/testing/PrivateAir.h",
         {"quorrin::test"},
         "a header of platform/testing declares its names in platform::testing"},
        {"platform/kernel/Clock.h", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(BrokenHeaderRule(c.file, c.opened), c.rule);
    }
}

// text may span several lines. seen ends each name with "\n", and "" means that the scanner reads
// no opening at all.
struct Edge {
    const char* name;
    const char* file;
    const char* text;
    const char* seen;                 // the namespaces the scanner reads, one a line
    std::optional<std::string> rule;  // the first that the text breaks; nullopt: none
};

void PrintTo(const Edge& edge, std::ostream* out)
{
    *out << edge.file << ": " << edge.text;
}

class NamespaceRules : public testing::TestWithParam<Edge> {};

TEST_P(NamespaceRules, AllowOnlyTheOwnNamespaceOfTestCode)
{
    std::string seen;
    std::optional<std::string> rule;
    for (const OpenedNamespace& opened : NamespacesIn(GetParam().text)) {
        seen += Shown(opened.name) + "\n";
        // Only the first broken rule is kept, to match Edge::rule. Later openings are still read,
        // so seen stays complete.
        if (!rule) {
            rule = BrokenNamespaceRule(GetParam().file, opened.name);
        }
    }
    EXPECT_EQ(seen, GetParam().seen);
    EXPECT_EQ(rule, GetParam().rule);
}

const std::string kTests = "tests opens no namespace but quorrin::test and anonymous ones";
const std::string kTesting = "platform/testing opens no namespace but platform::testing and anonymous ones";

// The same names split over two lines are read as separate openings. namespace quorrin
// {\nnamespace test { yields quorrin and then test, and quorrin already breaks kTests, while the
// one-line form joins to quorrin::test and passes. Production and bench files may open anything,
// because their parts have no own namespace.
INSTANTIATE_TEST_SUITE_P(
    Edges, NamespaceRules,
    testing::Values(
        Edge{"TestNamespace", "tests/support/WinsockTesting.h", "namespace quorrin::test {", "quorrin::test\n",
             std::nullopt},
        Edge{"NestedOnOneLine", "tests/support/WinsockTesting.h", "namespace quorrin { namespace test {",
             "quorrin::test\n", std::nullopt},
        Edge{"NestedOverTwoLines", "tests/support/WinsockTesting.h", "namespace quorrin {\nnamespace test {\n",
             "quorrin\ntest\n", kTests},
        Edge{"NamedInsideTheTestNamespace", "tests/system/VibratorLog.cpp", "namespace quorrin::test { namespace e2e {",
             "quorrin::test::e2e\n", kTests},
        Edge{"AnonymousInsideTheTestNamespace", "tests/system/VibratorLog.cpp",
             "namespace quorrin::test {\n\nnamespace {\n", "quorrin::test\nanonymous\n", std::nullopt},
        Edge{"AnonymousAlone", "tests/Quorrinhand/PlayerTest.cpp", "  namespace {", "anonymous\n", std::nullopt},
        Edge{"Alias", "tests/system/DemoTest.cpp", "namespace fs = std::filesystem;", "", std::nullopt},
        Edge{"WrongOne", "tests/system/VibratorLog.h", "#include <string>\n\nnamespace quorrin::e2e {\n",
             "quorrin::e2e\n", kTests},
        Edge{"PlatformTestingInTests", "tests/platform/testing/SeamTesting.h", "namespace platform::testing {",
             "platform::testing\n", kTests},
        Edge{"InlineOne", "tests/support/SdpFixtures.h", "inline namespace v1 {", "v1\n", kTests},
        Edge{"PlatformTesting", "platform/testing/PrivateAir.h", "namespace platform::testing {", "platform::testing\n",
             std::nullopt},
        Edge{"PlatformInPlatformTesting", "platform/testing/VirtualClock.h", "namespace platform {", "platform\n",
             kTesting},
        Edge{"TestNamespaceInPlatformTesting", "platform/testing/RadioPeer.cpp", "namespace quorrin::test {",
             "quorrin::test\n", kTesting},
        Edge{"ClosingComment", "tests/layers/IncludeRules.h", "}  // namespace layers", "", std::nullopt},
        Edge{"CommentMentioningANamespace", "tests/layers/IncludeRules.h",
             "// The helpers were in namespace layers { ... } once.", "", std::nullopt},
        Edge{"CommentAfterTheOpening", "tests/layers/IncludeRules.h",
             "namespace quorrin::test {  // once namespace layers {", "quorrin::test\n", std::nullopt},
        Edge{"StringMentioningANamespace", "tests/layers/NamespacesTest.cpp", R"(    "namespace layers {",)", "",
             std::nullopt},
        Edge{"ProductionCode", "platform/kernel/Kernel.cpp", "namespace platform {", "platform\n", std::nullopt},
        Edge{"Benchmark", "bench/Summaries.cpp", "namespace bench {", "bench\n", std::nullopt}),
    [](const testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

}  // namespace
