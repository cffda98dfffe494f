/*
 * Checks that every include respects the layering of the source tree. Two tests read the
 * production and test sources from the source folder, confirm that the scan reached each expected
 * part, and require that no include line breaks a rule. A parameterised suite pins the exact rule
 * text for single includer and target pairs. BrokenIncludeRule picks the rules that apply from the
 * including file, and BrokenIncludes applies it to each include of each file. BrokenIncludes joins
 * the broken includes into one report, so an empty string means that all of them pass.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tests/layers/IncludeRules.h"
#include "tests/layers/IncludeScan.h"

using namespace quorrin::test;

namespace {

// The macro QUORRIN_SOURCE_DIR supplies this folder, and every path the scans return and the rules
// take is relative to it.
const std::filesystem::path kSourceFolder = QUORRIN_SOURCE_DIR;

// A file of tests/ answers to the rule of test folders; every other to the table of layers.
std::optional<std::string> BrokenIncludeRule(const std::string& file, const std::string& target)
{
    // A non-empty test folder means that the includer lies under tests/. Then only the test-folder
    // rule is asked, with the target's own test folder, which may be empty.
    const std::string folder = TestFolderOf(file);
    if (!folder.empty()) {
        return BrokenTestRule(folder, TestFolderOf(target));
    }
    const std::string from = PartOf(file);
    // The seam rule is asked before the layer table, so a seam is reported even where the table
    // allows its area. For example, Quorrinhand/VibrationServer.cpp may include
    // platform/radio/BthUtil.h, but including platform/radio/RadioFaults.h gets kSeam.
    if (const auto rule = BrokenSeamRule(from, target)) {
        return rule;
    }
    // The layer rule compares parts, not files, so any file of one part is judged the same against
    // any file of another.
    return BrokenLayerRule(from, PartOf(target));
}

// The includes of the files that break a rule, one a line.
std::string BrokenIncludes(const std::vector<std::string>& files)
{
    // Each broken include adds a line of the form file:line includes "target": rule. A failing
    // EXPECT_EQ against "" therefore lists every offender at once instead of stopping at the
    // first.
    std::string broken;
    for (const std::string& file : files) {
        // The target is the file as the compiler would find it. A quoted include of a neighbour
        // file is therefore judged by its path under the source folder, not by how it is spelled.
        for (const Include& include : IncludesOf(kSourceFolder, file)) {
            if (const auto rule = BrokenIncludeRule(include.file, include.target)) {
                broken += include.file + ":" + std::to_string(include.line) + " includes \"" + include.target +
                          "\": " + *rule + "\n";
            }
        }
    }
    return broken;
}

TEST(Layers, EveryIncludeOfTheProductionCodeLooksDown)
{
    // An empty or partial scan would pass the rule check without checking anything. The parts of
    // the files read are therefore collected, and each named part must appear among them.
    const std::vector<std::string> files = ProductionSources(kSourceFolder);
    std::set<std::string> partsSeen;
    for (const std::string& file : files) {
        partsSeen.insert(PartOf(file));
    }
    for (const char* part : {"Quorrinhand", "Quorrindesk", "shared", "platform/kernel", "platform/ui"}) {
        // A std::set holds each part once, so count is 1 exactly when at least one file of that
        // part was read.
        EXPECT_EQ(partsSeen.count(part), 1u) << "no sources read from " << part;
    }
    EXPECT_EQ(BrokenIncludes(files), "");
}

TEST(Layers, NoTestFolderIncludesASiblingsFiles)
{
    // Each test folder listed below must contribute at least one file, for the same reason as in
    // the production test: a scan that missed a folder would pass without checking it.
    const std::vector<std::string> files = TestSources(kSourceFolder);
    std::set<std::string> foldersSeen;
    for (const std::string& file : files) {
        foldersSeen.insert(TestFolderOf(file));
    }
    for (const char* folder :
         {"tests/support", "tests/platform/kernel", "tests/Quorrinhand", "tests/Quorrindesk", "tests/system"}) {
        EXPECT_EQ(foldersSeen.count(folder), 1u) << "no sources read from " << folder;
    }
    EXPECT_EQ(BrokenIncludes(files), "");
}

// One includer and target pair, with the rule it must break. name becomes the test name, so it
// must be unique and made only of letters, digits and underscores.
struct Edge {
    const char* name;
    const char* file;
    const char* target;
    std::optional<std::string> rule;  // nullopt: allowed
};

// gtest calls this to print a failing parameter, so a failure names the pair instead of dumping
// the struct's bytes.
void PrintTo(const Edge& edge, std::ostream* out)
{
    *out << edge.file << " includes " << edge.target;
}

class LayerRules : public testing::TestWithParam<Edge> {};

TEST_P(LayerRules, AllowOnlyIncludesThatLookDown)
{
    // Comparing optionals makes a nullopt expectation require that the pair is allowed, and a
    // string expectation require exactly that rule text.
    EXPECT_EQ(BrokenIncludeRule(GetParam().file, GetParam().target), GetParam().rule);
}

// These rule texts are shared by several edges and must match the wording that IncludeRules
// produces, word for word.
const std::string kTestSupport = "production code never includes test support";
const std::string kOtherProgram = "a program never includes the other program";
const std::string kIntoProgram = "the platform and shared never include a program";
const std::string kSeam = "a seam is included only by its own area and by test code";

// The edges fix the table of layers by example. platform/framework may include platform/radio,
// platform/shell and platform/winsock, but not platform/ui. platform/audio, which is absent from
// the table, breaks a rule even toward platform/kernel. An area may include its own faults header
// (WinsockState.h to WinsockFaults.h), while a program including RadioFaults.h breaks the seam
// rule. A system header such as atomic is always allowed.
INSTANTIATE_TEST_SUITE_P(
    Edges, LayerRules,
    testing::Values(
        Edge{"HandheldIncludesDesktop", "Quorrinhand/Vibrate.cpp", "Quorrindesk/MorseEncoder.h", kOtherProgram},
        Edge{"DesktopIncludesHandheld", "Quorrindesk/PatternSender.cpp", "Quorrinhand/Vibrate.h", kOtherProgram},
        Edge{"SharedIncludesProgram", "shared/Patterns.h", "Quorrindesk/MorseEncoder.h", kIntoProgram},
        Edge{"PlatformIncludesProgram", "platform/ui/AppMain.cpp", "Quorrinhand/QuorrinhandDlg.h", kIntoProgram},
        Edge{"KernelIncludesWinsock", "platform/kernel/Kernel.cpp", "platform/winsock/Winsock.h",
             "platform/kernel lies lowest and includes no other part"},
        Edge{"RadioIncludesWinsock", "platform/radio/Radio.cpp", "platform/winsock/Winsock.h",
             "platform/radio includes only what lies below it: platform/kernel, platform/text, platform/sdp"},
        Edge{"NledIncludesSdp", "platform/nled/NLed.cpp", "platform/sdp/Sdp.h",
             "platform/nled includes only what lies below it: platform/kernel, platform/text"},
        Edge{"FrameworkIncludesUi", "platform/framework/Dialog.cpp", "platform/ui/FrontEnd.h",
             "platform/framework includes only what lies below it: platform/kernel, platform/text, platform/radio, "
             "platform/shell, platform/winsock"},
        Edge{"SharedIncludesWinsock", "shared/Patterns.h", "platform/winsock/Winsock.h",
             "shared includes only what lies below it: platform/kernel, platform/text"},
        Edge{"PlatformIncludesShared", "platform/sdp/SdpRecord.cpp", "shared/Patterns.h",
             "platform/sdp includes only what lies below it: platform/kernel, platform/text"},
        Edge{"NewAreaOutsideTheTable", "platform/audio/Tone.cpp", "platform/kernel/Kernel.h",
             "platform/audio has no place in the table of layers"},
        Edge{"FrameworkIncludesTesting", "platform/framework/MessageBox.cpp", "platform/testing/MessageBoxRecorder.h",
             kTestSupport},
        Edge{"ProgramIncludesTests", "Quorrinhand/VibrationServer.cpp", "tests/support/ChildProcess.h", kTestSupport},
        Edge{"ProgramIncludesBench", "Quorrindesk/BarcodeList.cpp", "bench/CollectingReporter.h", kTestSupport},
        Edge{"ProgramIncludesPlatform", "Quorrinhand/VibrationServer.cpp", "platform/radio/BthUtil.h", std::nullopt},
        Edge{"ProgramIncludesShared", "Quorrindesk/PatternSender.cpp", "shared/Patterns.h", std::nullopt},
        Edge{"WinsockIncludesRadio", "platform/winsock/Select.cpp", "platform/radio/Rfcomm.h", std::nullopt},
        Edge{"TextIncludesKernel", "platform/text/CodePage.cpp", "platform/kernel/Kernel.h", std::nullopt},
        Edge{"UiIncludesFramework", "platform/ui/ScriptFrontEnd.cpp", "platform/framework/MessageBox.h", std::nullopt},
        Edge{"AreaIncludesItself", "platform/sdp/SdpRecord.cpp", "platform/sdp/SdpState.h", std::nullopt},
        Edge{"ProgramIncludesFaults", "Quorrinhand/VibrationServer.cpp", "platform/radio/RadioFaults.h", kSeam},
        Edge{"UiIncludesTheMessageBoxInterceptor", "platform/ui/ScriptFrontEnd.cpp",
             "platform/framework/MessageBoxInterceptor.h", kSeam},
        Edge{"FrameworkIncludesTheShellStartObserver", "platform/framework/WinApp.cpp",
             "platform/shell/ShellStartObserver.h", kSeam},
        Edge{"ProgramIncludesTheTerminalWaits", "Quorrindesk/QuorrindeskApp.cpp", "platform/ui/TerminalWaits.h", kSeam},
        Edge{"AreaIncludesItsFaults", "platform/winsock/WinsockState.h", "platform/winsock/WinsockFaults.h",
             std::nullopt},
        Edge{"UiIncludesTheMessageBoxPresenter", "platform/ui/TerminalFrontEnd.cpp",
             "platform/framework/MessageBoxPresenter.h", std::nullopt},
        Edge{"SystemHeader", "platform/kernel/Kernel.cpp", "atomic", std::nullopt},
        Edge{"TestIncludesASiblingsFile", "tests/platform/ui/Probe.cpp", "tests/platform/framework/TestDialog.h",
             "tests/platform/ui includes of tests/ only its own files and tests/support"},
        Edge{"TestIncludesSupport", "tests/system/DemoTest.cpp", "tests/support/TmuxSession.h", std::nullopt}),
    [](const testing::TestParamInfo<Edge>& info) { return std::string(info.param.name); });

}  // namespace
