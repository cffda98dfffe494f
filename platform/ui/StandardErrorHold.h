// What the program writes to standard error while the terminal front end holds the screen
// would be drawn over, and lost with the alternate screen: the hold takes it in instead and
// writes it out, in order, once the screen is given back. It keeps the first kKept bytes; of
// anything beyond them it writes how many bytes were dropped. Writers never wait for the hold:
// a thread of its own reads what they write.
#pragma once

#include <cstddef>
#include <thread>

#include "platform/ui/SelfPipe.h"

namespace platform {

class StandardErrorHold {
public:
    static constexpr std::size_t kKept = 64 * 1024;

    // hold false: standard error is left as it is (it is no terminal, whose screen is taken).
    // Without a pipe for it, nothing is held either.
    explicit StandardErrorHold(bool hold);
    // Releases, if that has not happened yet.
    ~StandardErrorHold();
    StandardErrorHold(const StandardErrorHold&) = delete;
    StandardErrorHold& operator=(const StandardErrorHold&) = delete;

    // Gives standard error back and writes out what was held; only the first call does.
    // Async-signal-safe: the terminal's crash handler calls it once the screen is given back.
    static void Release();

private:
    void Read(int readEnd);

    SelfPipe stop_;
    std::thread reader_;
};

}  // namespace platform
