/*
 * Checks that a shell on the terminal end sees the size given to Resize and reads the keys given
 * to Type. Also checks that the terminal turns Full once its end stops taking writes, and that
 * ReadWaiting then returns what was written.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/ChildProcess.h"
#include "tests/support/PseudoTerminal.h"

namespace {

using namespace quorrin::test;

TEST(PseudoTerminal, AProgramOnItSeesATerminalOfItsSizeAndReadsItsKeys)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Opened());
    terminal.Resize(100, 30);
    ChildProcess child({.arguments = {"sh", "-c", "stty size; read line; echo \"got $line\""},
                        .input = terminal.Terminal(),
                        .output = terminal.Terminal()});
    terminal.Type("key\n");
    EXPECT_EQ(child.Wait(), 0);
    const std::string shown = terminal.ReadWaiting();
    // stty size prints rows before columns, so Resize(100, 30) shows up as "30 100".
    EXPECT_NE(shown.find("30 100"), std::string::npos) << shown;
    EXPECT_NE(shown.find("got key"), std::string::npos) << shown;
}

TEST(PseudoTerminal, IsFullOnceNobodyReadsWhatIsWritten)
{
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.Opened());
    // A second, non-blocking writer on the same terminal, opened through /proc, makes the fill
    // loop end when a write fails instead of hanging.
    const int writer = open(("/proc/self/fd/" + std::to_string(terminal.Terminal())).c_str(),
                            O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    EXPECT_FALSE(terminal.Full());
    const std::string line(1000, 'x');
    while (write(writer, line.data(), line.size()) > 0) {
    }
    EXPECT_TRUE(terminal.Full());
    // At least one whole 1000-byte line must have gone into the buffer before it filled.
    EXPECT_GE(terminal.ReadWaiting().size(), line.size());
    close(writer);
}

}  // namespace
