#include "platform/ui/TerminalSession.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <system_error>

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l";
constexpr char kLeave[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

termios original;
std::atomic<bool> active{false};
struct sigaction previousActions[std::size(kCrashSignals)];

// Async-signal-safe: a crash handler calls it too.
void Restore()
{
    if (active.exchange(false)) {
        tcsetattr(STDIN_FILENO, TCSANOW, &original);
        [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kLeave, sizeof(kLeave) - 1);
    }
}

// Gives the signal to whoever handled it before (the default: the process dies).
void OnCrash(int signal)
{
    Restore();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        if (kCrashSignals[i] == signal) {
            sigaction(signal, &previousActions[i], nullptr);
        }
    }
    raise(signal);
}

void InstallCrashHandlers()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    std::atexit(Restore);
    struct sigaction action = {};
    action.sa_handler = OnCrash;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
        sigaction(kCrashSignals[i], &action, &previousActions[i]);
    }
}

}  // namespace

namespace platform {

TerminalSession::TerminalSession()
{
    if (tcgetattr(STDIN_FILENO, &original) != 0) {
        throw std::system_error(errno, std::generic_category(), "the terminal's settings cannot be read");
    }
    termios raw = original;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // a stopped program would leave the terminal in this mode
    InstallCrashHandlers();
    active = true;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, kEnter, sizeof(kEnter) - 1);
}

TerminalSession::~TerminalSession()
{
    Restore();
}

void TerminalSession::Size(int& width, int& height)
{
    winsize size = {};
    const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    width = known ? size.ws_col : 80;
    height = known ? size.ws_row : 24;
}

}  // namespace platform
