/*
 * Opens a pseudo-terminal pair and works it from the controller end: keys go in by writing to the
 * controller, the program's output comes back by reading it, and closing it hangs the terminal up.
 * When openpty fails, both descriptors stay -1. Then Opened is false, and the loops in Type and
 * ReadWaiting end at once.
 */
#include "tests/support/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace quorrin::test {

namespace {

void CloseOnExec(int fd)
{
    // Close-on-exec means neither end passes through an exec by itself; a program gets the
    // terminal end only where it is handed over.
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

PseudoTerminal::PseudoTerminal()
{
    if (openpty(&controller_, &terminal_, nullptr, nullptr, nullptr) != 0) {
        controller_ = terminal_ = -1;
        return;
    }
    CloseOnExec(controller_);
    CloseOnExec(terminal_);
    // A non-blocking controller lets ReadWaiting stop with an error once nothing is waiting,
    // instead of blocking the test. It also makes Type return early when the terminal takes no
    // more.
    fcntl(controller_, F_SETFL, fcntl(controller_, F_GETFL) | O_NONBLOCK);
    // Gives every new terminal a known size of 80 columns by 24 rows until a test calls Resize.
    Resize(80, 24);
}

PseudoTerminal::~PseudoTerminal()
{
    HangUp();
    if (terminal_ >= 0) {
        close(terminal_);
    }
}

void PseudoTerminal::Type(const std::string& keys) const
{
    std::size_t done = 0;
    while (controller_ >= 0 && done < keys.size()) {
        const ssize_t written = write(controller_, keys.data() + done, keys.size() - done);
        // An interrupted write is retried. Any other error, or a write of zero bytes, gives up
        // with the remaining keys unsent.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

void PseudoTerminal::Resize(int columns, int rows) const
{
    const winsize size = {static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    ioctl(controller_, TIOCSWINSZ, &size);
}

std::string PseudoTerminal::ReadWaiting() const
{
    std::string seen;
    char bytes[4096];
    ssize_t got;
    // Reads until read returns 0 or fails with anything but EINTR; on the non-blocking controller,
    // an empty buffer ends the loop with that failure.
    while (controller_ >= 0 && (got = read(controller_, bytes, sizeof(bytes))) != 0) {
        if (got < 0 && errno != EINTR) {
            break;
        }
        if (got > 0) {
            seen.append(bytes, static_cast<std::size_t>(got));
        }
    }
    return seen;
}

bool PseudoTerminal::Full() const
{
    pollfd room{terminal_, POLLOUT, 0};
    // With a zero timeout, poll returns 0 when the terminal end cannot take a write right now, and
    // that is exactly what Full reports.
    return poll(&room, 1, 0) == 0;
}

void PseudoTerminal::HangUp()
{
    if (controller_ >= 0) {
        close(controller_);
        controller_ = -1;
    }
}

}  // namespace quorrin::test
