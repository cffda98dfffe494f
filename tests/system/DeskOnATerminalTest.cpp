// Quorrindesk with the terminal front end, as a process of its own on pseudo-terminals: every way
// out ends it, also when nobody reads its screen any more. Its own waits for the terminal come to
// half a second at most; the limit here is wider, so that only a hang fails, not a loaded machine.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <tuple>

#include "platform/testing/PrivateAir.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeHandheld.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

constexpr char OK[] = "LLLPLSL";
constexpr char END[] = "SPLSPLSS";
constexpr char kGivenBack[] = "\x1b[0m\x1b[?1049l\x1b[?25h";

// The crash is the program's own: a sanitizer's report of it would take its time and end the
// program with a status of its own.
std::string WithoutCrashReport(const std::string& sanitizerOptions)
{
    const char* given = std::getenv(sanitizerOptions.c_str());
    return sanitizerOptions + "=" + (given != nullptr ? std::string(given) + ":" : "") + "handle_segv=0";
}

struct WayOut {
    const char* name;
    void (*take)(ChildProcess& desk, PseudoTerminal& keys);
    int status;
    bool sendsEnd;
    friend void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }
};

enum class Reader { Reads, HasStopped };

void PrintTo(Reader reader, std::ostream* out)
{
    *out << (reader == Reader::Reads ? "read" : "not read");
}

// The keys come on a terminal of their own, so that they can end while the screen stays open.
class DeskOnATerminal : public testing::TestWithParam<std::tuple<WayOut, Reader>> {
protected:
    std::unique_ptr<ChildProcess> StartDesk()
    {
        return std::make_unique<ChildProcess>(ChildProcess::Setup{
            .arguments = {QUORRINDESK_PROGRAM},
            .environment = {"QUORRIN_RADIO_DIR=" + air_.Path(), "QUORRIN_RADIO_ADDRESS=00D1D1D1D1D1",
                            "QUORRIN_RADIO_NAME=desktop", "QUORRIN_UI=terminal", "XDG_DATA_HOME=" + folder_.Path(),
                            WithoutCrashReport("ASAN_OPTIONS"), WithoutCrashReport("TSAN_OPTIONS")},
            .errorPath = ErrorsPath(),
            .input = keys_.Terminal(),
            .output = screen_.Terminal()});
    }

    std::string ErrorsPath() const { return folder_.Path() + "/stderr"; }

    // Redraws, each provoked by a change of the window's size, until the screen takes no more:
    // the program is then in the middle of a frame that does not fit.
    bool FillScreen(ChildProcess& desk)
    {
        int columns = 80;
        return WaitUntil([&] {
            if (screen_.Full()) {
                return true;
            }
            columns = columns < 120 ? columns + 1 : 80;
            screen_.Resize(columns, 30);
            desk.Signal(SIGWINCH);
            return false;
        });
    }

    TemporaryFolder folder_{"quorrindesk-terminal"};
    platform::testing::PrivateAir air_{0x00A0A0A0A0A0, "test"};
    PseudoTerminal keys_;
    PseudoTerminal screen_;
    std::string shown_;
};

TEST_P(DeskOnATerminal, EveryWayOutEndsTheProgram)
{
    const WayOut& way = std::get<0>(GetParam());
    const Reader reader = std::get<1>(GetParam());
    ASSERT_TRUE(keys_.Opened() && screen_.Opened());
    FakeHandheld handheld(air_.Path());
    auto desk = StartDesk();
    ASSERT_TRUE(desk->Started());
    ASSERT_EQ(handheld.WaitForPatterns(1), std::vector<std::string>{OK});
    ASSERT_TRUE(WaitUntil([&] { return (shown_ += screen_.ReadWaiting()).find("Barcode") != std::string::npos; }))
        << "the first screen";
    if (reader == Reader::HasStopped) {
        ASSERT_TRUE(FillScreen(*desk));
    }

    way.take(*desk, keys_);
    WaitUntil(
        [&] {
            if (reader == Reader::Reads) {
                shown_ += screen_.ReadWaiting();
            }
            return desk->Wait(std::chrono::milliseconds(0)).has_value();
        },
        std::chrono::seconds(5));
    const std::optional<int> status = desk->Wait(std::chrono::milliseconds(0));
    ASSERT_TRUE(status.has_value()) << "ended";
    EXPECT_EQ(*status, way.status) << ReadWholeFile(ErrorsPath());
    std::vector<std::string> sent = {OK};
    if (way.sendsEnd) {
        sent.push_back(END);
    }
    EXPECT_EQ(handheld.Patterns(), sent);
    if (reader == Reader::Reads) {
        shown_ += screen_.ReadWaiting();
        EXPECT_TRUE(shown_.ends_with(kGivenBack)) << "the screen was given back";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DeskOnATerminal,
    testing::Combine(
        testing::Values(
            WayOut{"EndOfInput", [](ChildProcess&, PseudoTerminal& keys) { keys.HangUp(); }, 0, true},
            WayOut{"Escape", [](ChildProcess&, PseudoTerminal& keys) { keys.Type("\x1b"); }, 0, true},
            WayOut{"Interrupt", [](ChildProcess& desk, PseudoTerminal&) { desk.Signal(SIGINT); }, 0, true},
            WayOut{"Terminate", [](ChildProcess& desk, PseudoTerminal&) { desk.Signal(SIGTERM); }, 0, true},
            WayOut{"HangUp", [](ChildProcess& desk, PseudoTerminal&) { desk.Signal(SIGHUP); }, 0, true},
            WayOut{"Quit", [](ChildProcess& desk, PseudoTerminal&) { desk.Signal(SIGQUIT); }, 128 + SIGQUIT, false},
            WayOut{"Crash", [](ChildProcess& desk, PseudoTerminal&) { desk.Signal(SIGSEGV); }, 128 + SIGSEGV, false}),
        testing::Values(Reader::Reads, Reader::HasStopped)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Reader::Reads ? "WhileTheScreenIsRead" : "AfterTheScreensReaderHasStopped");
    });

}  // namespace
