#include "platform/ui/TerminalSession.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "platform/ui/StandardErrorHold.h"

namespace {

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l";
constexpr char kLeave[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// Who may write to the terminal: nobody once it is given back. A frame being written is let
// finish first, so that the terminal's own settings come after it and no frame after them.
enum Output { kGivenBack, kOpen, kFrame };

termios original;
std::atomic<Output> output{kGivenBack};
thread_local bool writingFrame = false;
struct sigaction previousActions[std::size(kCrashSignals)];

void WriteAll(const char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(STDOUT_FILENO, bytes + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// Closes the output; false when it was closed already. Waits for a frame that another thread
// is writing; a crash in the middle of this thread's own frame closes it at once.
bool CloseOutput()
{
    Output seen = output.load();
    while (true) {
        if (seen == kGivenBack) {
            return false;
        }
        if (seen == kFrame && !writingFrame) {
            const timespec pause = {0, 100'000};
            nanosleep(&pause, nullptr);
            seen = output.load();
        } else if (output.compare_exchange_weak(seen, kGivenBack)) {
            return true;
        }
    }
}

// Async-signal-safe: a crash handler calls it too.
void Restore()
{
    if (CloseOutput()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &original);
        WriteAll(kLeave, sizeof(kLeave) - 1);
    }
    platform::StandardErrorHold::Release();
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
    output = kOpen;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    WriteAll(kEnter, sizeof(kEnter) - 1);
}

TerminalSession::~TerminalSession()
{
    Restore();
}

void TerminalSession::WriteFrame(std::string_view frame)
{
    Output expected = kOpen;
    if (!output.compare_exchange_strong(expected, kFrame)) {
        return;
    }
    writingFrame = true;
    WriteAll(frame.data(), frame.size());
    writingFrame = false;
    expected = kFrame;
    output.compare_exchange_strong(expected, kOpen);
}

void TerminalSession::Size(int& width, int& height)
{
    winsize size = {};
    const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    width = known ? size.ws_col : 80;
    height = known ? size.ws_row : 24;
}

}  // namespace platform
