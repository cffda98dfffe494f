// The terminal in the front end's mode while the session lives: no echo, keys one by one,
// the alternate screen. The terminal is given back on every way out: the end of the session,
// exit(), and a crash (the crash signals restore it before the process dies).
#pragma once

#include <termios.h>

namespace platform {

class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // The terminal's size in cells.
    static void Size(int& width, int& height);
};

}  // namespace platform
