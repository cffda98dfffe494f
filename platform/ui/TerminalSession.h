// The terminal in the front end's mode while the session lives: no echo, keys one by one,
// the alternate screen. The terminal is given back on every way out: the end of the session,
// exit(), and a crash (the crash signals restore it before the process dies). Frames are written
// through the session, so none reaches the terminal after it has been given back.
#pragma once

#include <termios.h>

#include <string_view>

namespace platform {

class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Writes the whole frame while the terminal is the session's; nothing once it is given back,
    // from whichever thread that happened.
    static void WriteFrame(std::string_view frame);
    // The terminal's size in cells.
    static void Size(int& width, int& height);
};

}  // namespace platform
