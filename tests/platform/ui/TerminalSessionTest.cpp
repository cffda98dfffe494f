#include <gtest/gtest.h>

#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/TerminalSession.h"

namespace {

constexpr char kGivenBack[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
constexpr char kFrame[] = "\x1b[?25l<frame>";

struct WayOut {
    const char* name;
    void (*leave)();
    bool signalled;
    int status;
    friend void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }
};

// In the child, on a terminal of its own: one thread draws without pause while the main thread
// leaves the program.
[[noreturn]] void DrawWhileLeaving(const WayOut& way)
{
    const rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    platform::TerminalSession session;
    std::atomic<int> frames{0};
    std::thread screen([&] {
        while (true) {
            platform::TerminalSession::WriteFrame(kFrame);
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

std::string ReadToEnd(int terminal)
{
    std::string seen;
    char bytes[4096];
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
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (way.signalled) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == way.status) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == way.status) << status;
        }
        ASSERT_TRUE(seen.ends_with(kGivenBack)) << "run " << run << " ended with "
                                                << seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 60));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TerminalSessionWayOut,
    ::testing::Values(WayOut{"Abort", [] { std::abort(); }, true, SIGABRT},
                      WayOut{"Quit", [] { raise(SIGQUIT); }, true, SIGQUIT},
                      WayOut{"Exit", [] { std::exit(3); }, false, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
