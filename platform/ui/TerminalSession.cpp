#include "platform/ui/TerminalSession.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>
#include <system_error>

#include "platform/ui/NonBlockingWrite.h"
#include "platform/ui/StandardErrorHold.h"
#include "platform/ui/TerminalWaits.h"

namespace {

using platform::MonotonicNs;
using platform::WriteUntil;

constexpr char kEnter[] = "\x1b[?1049h\x1b[?25l";
constexpr char kLeave[] = "\x1b[0m\x1b[?1049l\x1b[?25h";
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

// Who may write to the terminal: nobody once it is given back; while a frame is under way, the
// thread that writes it, by its id while it is in a write and by the id's complement between
// writes (ids are positive, so the two never meet the other values). That frame is let finish
// first, so that the terminal's own settings come after it and no frame after them; a crash on
// that thread does not wait for its own frame.
constexpr pid_t kGivenBack = -1;
constexpr pid_t kOpen = 0;

// What the handlers read besides the settings, which the gate's opening publishes.
termios original;
std::atomic<pid_t> output{kGivenBack};
std::atomic<int> terminal{-1};
// Set once giving back has begun: no frame begins after it, so a thread that draws without pause
// cannot keep it waiting.
std::atomic<bool> closing{false};
// When the terminal last took part of a frame.
std::atomic<long long> lastTaken{0};
std::atomic<long long> idleWaitNs{platform::TerminalWaits{}.idleNs};
std::atomic<long long> giveBackWaitNs{platform::TerminalWaits{}.allNs};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<int>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free && std::atomic<long long>::is_always_lock_free);
struct sigaction previousActions[std::size(kCrashSignals)];

// Whether a frame that the terminal goes on taking may still be waited for.
bool StillTaking(long long start)
{
    const long long now = MonotonicNs();
    return now < start + giveBackWaitNs.load() && now - std::max(start, lastTaken.load()) < idleWaitNs.load();
}

// Whether another thread's frame may still be waited for: one in a write for the whole wait, since
// what a write cut short put out would come after the terminal's settings; one between writes
// while the terminal goes on taking it.
bool MayWaitFor(pid_t writer, long long start)
{
    return writer > 0 ? MonotonicNs() < start + giveBackWaitNs.load() : StillTaking(start);
}

// Closes the output; false when it was closed already. Waits for a frame that another thread is
// writing while the terminal takes it, then leaves it unfinished.
bool CloseOutput(long long start)
{
    closing = true;
    const pid_t self = gettid();
    pid_t seen = output.load();
    while (true) {
        if (seen == kGivenBack) {
            return false;
        }
        const bool another = seen != kOpen && seen != self && seen != ~self;
        if (another && MayWaitFor(seen, start)) {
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
    const long long start = MonotonicNs();
    if (CloseOutput(start)) {
        tcsetattr(STDIN_FILENO, TCSANOW, &original);
        const long long deadline = std::min(start + giveBackWaitNs.load(), MonotonicNs() + idleWaitNs.load());
        WriteUntil(terminal.load(), std::string_view(kLeave, sizeof(kLeave) - 1), deadline);
    }
    platform::StandardErrorHold::Release();
}

// Gives the signal to whoever handled it before (the default: the process dies).
void OnCrash(int signal)
{
    const int savedErrno = errno;
    Restore();
    errno = savedErrno;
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
    // The session's own description of the terminal, which never blocks: standard output's is
    // shared with others, such as the shell that started the program, and stays as it is.
    int own = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own < 0) {
        // A terminal this user may not open (after su, say) is written as standard output is,
        // waiting while it takes nothing.
        own = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    }
    if (own < 0) {
        throw std::system_error(errno, std::generic_category(), "the terminal cannot be opened for writing");
    }
    termios raw = original;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // a stopped program would leave the terminal in this mode
    InstallCrashHandlers();
    terminal = own;
    closing = false;
    output = kOpen;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    WriteUntil(terminal.load(), std::string_view(kEnter, sizeof(kEnter) - 1), MonotonicNs() + idleWaitNs.load());
}

TerminalSession::~TerminalSession()
{
    GiveBack();
    close(terminal.exchange(-1));
}

void SetTerminalWaits(const TerminalWaits& waits)
{
    idleWaitNs = waits.idleNs;
    giveBackWaitNs = waits.allNs;
}

TerminalWaits CurrentTerminalWaits()
{
    return {.idleNs = idleWaitNs.load(), .allNs = giveBackWaitNs.load()};
}

void TerminalSession::GiveBack()
{
    Restore();
}

std::size_t TerminalSession::WriteFrame(std::string_view frame)
{
    const pid_t self = gettid();
    // A frame under way goes on; a new one begins only while the terminal is open and not closing.
    pid_t expected = output.load() == ~self ? ~self : kOpen;
    if ((expected == kOpen && closing.load()) || !output.compare_exchange_strong(expected, self)) {
        return frame.size();
    }
    const std::size_t done = platform::WriteTaken(terminal.load(), frame).value_or(frame.size());
    if (done > 0) {
        lastTaken = MonotonicNs();
    }
    expected = self;
    output.compare_exchange_strong(expected, done == frame.size() ? kOpen : ~self);
    return done;
}

void TerminalSession::Size(int& width, int& height)
{
    winsize size = {};
    const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
    width = known ? size.ws_col : 80;
    height = known ? size.ws_row : 24;
}

}  // namespace platform
