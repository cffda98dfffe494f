// A terminal for a test: a private tmux server with one window of a shell, whose screen the
// test reads and to which it sends keys. The server ends with the object.
#pragma once

#include <string>
#include <vector>

#include "tests/support/TemporaryFolder.h"

namespace quorrin::test {

class TmuxSession {
public:
    static bool Available();

    TmuxSession(int width, int height);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // Key names as tmux knows them: Enter, Tab, BTab, Escape, F1, F10, Up, C-c, ...
    void Keys(const std::vector<std::string>& keys);
    void Type(const std::string& text);
    // The screen as text, or with the escape sequences of its styles.
    std::string Screen(bool styles = false);
    std::string Format(const std::string& format);
    // Waits in real time, boundedly, until the screen holds the text.
    bool WaitForText(const std::string& text, bool styles = false);
    bool WaitForNoText(const std::string& text);

private:
    std::string Tmux(std::vector<std::string> arguments);

    TemporaryFolder folder_{"quorrin-tmux"};
    std::string socket_;
};

}  // namespace quorrin::test
