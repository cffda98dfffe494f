// A pseudo-terminal of a test's own: the test holds both ends and hands the terminal's end to a
// program as its standard input or output. Neither end reaches another program.
#pragma once

#include <string>

namespace quorrin::test {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Opened() const { return controller_ >= 0; }
    // The end a program reads its keys from and writes its screen to.
    int Terminal() const { return terminal_; }
    // Keys for the program, as a person at the terminal types them.
    void Type(const std::string& keys) const;
    // The terminal's window size; the program learns of it by SIGWINCH.
    void Resize(int columns, int rows) const;
    // What the program has written and the terminal has not shown yet, without waiting.
    std::string ReadWaiting() const;
    // Whether the terminal takes no more of what a program writes: nobody has read it.
    bool Full() const;
    // The end of the person at the terminal: its keys end, and what is written to the terminal
    // fails from then on.
    void HangUp();

private:
    int controller_ = -1;
    int terminal_ = -1;
};

}  // namespace quorrin::test
