// The terminal in the front end's mode while the session lives: no echo, keys one by one,
// the alternate screen. The terminal is given back on every way out: the end of the session,
// exit(), and a crash (the crash signals restore it before the process dies). Frames are written
// through the session, so none reaches the terminal after it has been given back. Nothing waits
// long for a terminal that nobody reads: a frame is written as the terminal takes it, and giving
// the terminal back lets a frame under way finish only within a bounded time.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

class TerminalSession {
public:
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Gives the terminal back now, as the session's end does: while the thread that draws still
    // runs, so that it can finish a frame under way.
    void GiveBack();

    // Writes as much of the frame as the terminal takes now and tells how much; the frame stays
    // under way until this thread has written the rest in later calls. Once the terminal is given
    // back, from whichever thread, or fails, nothing more is written and the whole frame counts.
    static std::size_t WriteFrame(std::string_view frame);
    // The terminal's size in cells.
    static void Size(int& width, int& height);
};

}  // namespace platform
