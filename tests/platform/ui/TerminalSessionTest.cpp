#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/TerminalSession.h"
#include "platform/ui/TerminalWaits.h"

namespace {

constexpr char kEntered[] = "\x1b[?1049h\x1b[?25l";
constexpr char kGivenBack[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
constexpr char kFrame[] = "\x1b[?25l<frame>";
// Far more than a terminal holds: the frame is still being written when the reader asks to leave.
const std::string kLongFrame = "\x1b[?25l<" + std::string(64 * 1024, 'x') + ">";

struct WayOut {
    const char* name;
    void (*leave)();
    bool signalled;
    int status;
    friend void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }
};

// As the screen does: the rest of the frame once the terminal takes more.
void DrawWhole(std::string_view frame)
{
    while (!frame.empty()) {
        const std::size_t taken = platform::TerminalSession::WriteFrame(frame);
        frame.remove_prefix(taken);
        if (taken == 0) {
            pollfd room = {STDOUT_FILENO, POLLOUT, 0};
            poll(&room, 1, -1);
        }
    }
}

// The test reads on, but on a loaded machine either side may not run for longer than a program
// waits for its terminal.
void GiveTheReaderTime()
{
    platform::SetTerminalWaits({.idleNs = 5'000'000'000, .allNs = 10'000'000'000});
}

// In the child, on a terminal of its own: one thread draws without pause while the main thread
// leaves the program.
[[noreturn]] void DrawWhileLeaving(const WayOut& way)
{
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    GiveTheReaderTime();
    platform::TerminalSession session;
    std::atomic<int> frames{0};
    std::thread screen([&] {
        while (true) {
            DrawWhole(kFrame);
            ++frames;
        }
    });
    screen.detach();
    while (frames < 50) {
        std::this_thread::yield();
    }
    way.leave();
    std::_Exit(99);
}

// As above with long frames, leaving once a key comes.
[[noreturn]] void DrawLongFramesUntilAKey(const WayOut& way)
{
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    GiveTheReaderTime();
    platform::TerminalSession session;
    std::thread screen([] {
        while (true) {
            DrawWhole(kLongFrame);
        }
    });
    screen.detach();
    char key = 0;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    way.leave();
    std::_Exit(99);
}

std::string ReadToEnd(int terminal)
{
    std::string seen;
    char bytes[65536];
    while (true) {
        const ssize_t got = read(terminal, bytes, sizeof(bytes));
        if (got > 0) {
            seen.append(bytes, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return seen;
        }
    }
}

void ExpectEnded(pid_t child, const WayOut& way)
{
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (way.signalled) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.status) << status;
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way.status) << status;
    }
}

class TerminalSessionWayOut : public ::testing::TestWithParam<WayOut> {};

// The terminal's own settings are the last bytes it gets: no frame of the drawing thread
// comes after them (a frame hides the cursor).
TEST_P(TerminalSessionWayOut, GivesTheTerminalBackAfterTheLastFrameOfAnotherThread)
{
    const WayOut& way = GetParam();
    for (int run = 0; run < 20; ++run) {
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            DrawWhileLeaving(way);
        }
        const std::string seen = ReadToEnd(terminal);
        close(terminal);
        ExpectEnded(child, way);
        ASSERT_TRUE(seen.ends_with(kGivenBack))
            << "run " << run << " ended with " << seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 60));
    }
}

// The terminal is read on while the program leaves: what it got is the terminal's mode, whole
// frames only, and the terminal's own settings last.
TEST_P(TerminalSessionWayOut, AFrameCaughtInTheMiddleIsFinishedBeforeTheTerminalIsGivenBack)
{
    const WayOut& way = GetParam();
    for (int run = 0; run < 10; ++run) {
        int terminal = -1;
        const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
        ASSERT_GE(child, 0);
        if (child == 0) {
            DrawLongFramesUntilAKey(way);
        }
        std::string seen;
        char bytes[4096];
        while (seen.size() < sizeof(kEntered) + 4096) {
            const ssize_t got = read(terminal, bytes, sizeof(bytes));
            ASSERT_TRUE(got > 0 || (got < 0 && errno == EINTR)) << "the first frame has begun";
            seen.append(bytes, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        }
        ASSERT_EQ(write(terminal, "q", 1), 1);
        seen += ReadToEnd(terminal);
        close(terminal);
        ExpectEnded(child, way);
        ASSERT_TRUE(seen.starts_with(kEntered) && seen.ends_with(kGivenBack))
            << "run " << run << ": " << seen.size() << " bytes, ending with "
            << seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 60));
        const std::string frames =
            seen.substr(sizeof(kEntered) - 1, seen.size() - sizeof(kEntered) - sizeof(kGivenBack) + 2);
        ASSERT_EQ(frames.size() % kLongFrame.size(), 0u) << "run " << run << ": a frame was cut";
        for (std::size_t at = 0; at < frames.size(); at += kLongFrame.size()) {
            ASSERT_EQ(frames.compare(at, kLongFrame.size(), kLongFrame), 0) << "run " << run << ", frame at " << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TerminalSessionWayOut,
                         ::testing::Values(WayOut{"Abort", [] { std::abort(); }, true, SIGABRT},
                                           WayOut{"Quit", [] { raise(SIGQUIT); }, true, SIGQUIT},
                                           WayOut{"Exit", [] { std::exit(3); }, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
