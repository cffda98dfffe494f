/*
 * Drives the probe program's terminal front end end to end: each test starts it inside a tmux
 * session, sends keys and reads the drawn screen back. Start runs the probe from a shell line that
 * saves the terminal settings with stty, prints the exit status and prints same-terminal only if
 * the settings match again afterwards. ExpectEnded checks those lines and that tmux reports the
 * alternate screen off and the cursor shown. The last test runs the probe on two pseudo-terminals
 * instead, to see that an unread screen does not keep it from dying on SIGQUIT.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>

#include "tests/support/ChildProcess.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/TmuxSession.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

// The probe in a shell of its own terminal; the shell tells afterwards how the program ended
// and whether it left the terminal's settings as it found them.
class TerminalFrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TmuxSession::Available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
    }

    void Start(const std::string& environment = "")
    {
        terminal_ = std::make_unique<TmuxSession>(100, 30);
        // The environment text comes before QUORRIN_UI on the same command, so assignments such as
        // PROBE_HANDHELD=1 go only into the probe's environment.
        terminal_->Type("S=$(stty -g); " + environment + " QUORRIN_UI=terminal '" + PROBE_PATH +
                        "'; echo exit=$?; [ \"$(stty -g)\" = \"$S\" ] && echo same-terminal");
        terminal_->Keys({"Enter"});
    }

    // The program has ended with this status and given the terminal back.
    void ExpectEnded(int status)
    {
        EXPECT_TRUE(terminal_->WaitForText("exit=" + std::to_string(status) + "\n"));
        EXPECT_TRUE(terminal_->WaitForText("same-terminal"));
        // In tmux's format, alternate_on 0 means the probe left the alternate screen, and
        // cursor_flag 1 means the cursor is shown again.
        EXPECT_EQ(terminal_->Format("#{alternate_on} #{cursor_flag}"), "0 1");
    }

    // Waits for each box in turn and dismisses it with Enter.
    void DismissBoxes(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts) {
            EXPECT_TRUE(terminal_->WaitForText(text)) << text;
            terminal_->Keys({"Enter"});
        }
    }

    // The text is drawn in reverse video: the focused control.
    bool Focused(const std::string& text)
    {
        // Builds a pattern for a graphic rendition escape whose parameters include a 7 (reverse
        // video), directly followed by the text; square brackets in the text are escaped so that
        // "[ Start ]" matches literally.
        const std::regex reverse("\x1b\\[[0-9;]*7[0-9;]*m" +
                                 std::regex_replace(text, std::regex(R"([\[\]])"), R"(\$&)"));
        // Screen(true) is searched, since the pattern can only match a screen that keeps the
        // escape sequences.
        return std::regex_search(terminal_->Screen(true), reverse);
    }

    std::unique_ptr<TmuxSession> terminal_;
};

TEST_F(TerminalFrontEnd, DrawsTheDialogMovesTheFocusAndShowsAMessageBox)
{
    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    EXPECT_TRUE(terminal_->WaitForText(" Probe\n"));
    EXPECT_TRUE(terminal_->WaitForText("Barcode      _____"));
    EXPECT_TRUE(terminal_->WaitForText("F10: menu"));
    // While the dialog is up, the probe is on the alternate screen and the cursor is shown.
    EXPECT_EQ(terminal_->Format("#{alternate_on} #{cursor_flag}"), "1 1");

    terminal_->Type("4711");
    EXPECT_TRUE(terminal_->WaitForText("Barcode      4711___"));
    const auto cursor = terminal_->Format("#{cursor_x},#{cursor_y}");
    terminal_->Keys({"Tab"});
    EXPECT_TRUE(terminal_->WaitForText("[ Start ]", true) && Focused("[ Start ]"));
    EXPECT_NE(cursor, "");

    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForText("| start"));
    EXPECT_TRUE(terminal_->WaitForText("Enter: OK"));
    // Tab and Escape leave the box open; only the Enter that follows closes it.
    terminal_->Keys({"Tab", "Escape"});  // a box takes nothing but Enter
    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForNoText("| start"));
    EXPECT_TRUE(Focused("[ Start ]"));

    // Two BTab take the focus back to the field, and Enter there presses the dialog's default
    // button, which reports the typed barcode.
    terminal_->Keys({"BTab", "BTab", "Enter"});  // the default button, from the field
    EXPECT_TRUE(terminal_->WaitForText("| sent 4711"));
    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForText("Barcode      _____"));

    // Escape closes the dialog; the boxes that follow must be dismissed in the order the probe
    // shows them.
    terminal_->Keys({"Escape"});
    EXPECT_TRUE(terminal_->WaitForText("| bye"));
    DismissBoxes({"| cancel", "DoModal 2"});
    ExpectEnded(0);
}

TEST_F(TerminalFrontEnd, TheSystemMenuShowsItsItemsAndOpensTheAboutBox)
{
    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    terminal_->Keys({"F10"});
    EXPECT_TRUE(terminal_->WaitForText("| Restore "));
    EXPECT_TRUE(terminal_->WaitForText("| Info über Probe... |"));
    // On opening, the system menu's focus is on its first item, Restore.
    EXPECT_TRUE(Focused(" Restore"));
    terminal_->Keys({"Escape"});
    EXPECT_TRUE(terminal_->WaitForNoText("Info über Probe"));

    // Up from Restore reaches the about item, which Enter opens.
    terminal_->Keys({"F10", "Up", "Enter"});
    EXPECT_TRUE(terminal_->WaitForText(" Über Probe "));
    EXPECT_TRUE(terminal_->WaitForText("Probe, Version 1.0"));
    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForText("| about 1"));
    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForNoText("Über Probe"));

    // Two Down from Restore reach the item that closes the dialog.
    terminal_->Keys({"F10", "Down", "Down", "Enter"});
    DismissBoxes({"| close", "| cancel", "DoModal 2"});
    ExpectEnded(0);
}

TEST_F(TerminalFrontEnd, TheHandheldHasItsOkButtonAndShowsTheVibrator)
{
    Start("PROBE_HANDHELD=1");
    ASSERT_TRUE(terminal_->WaitForText("[ok]"));
    EXPECT_TRUE(terminal_->WaitForText("F2: ok"));
    EXPECT_TRUE(terminal_->WaitForText("Vibrator: off"));
    EXPECT_TRUE(Focused("[ Start server ]"));
    // The focus moves from Start server past Stop server straight to Test vibrator.
    terminal_->Keys({"Tab"});  // Stop server is disabled
    EXPECT_TRUE(terminal_->WaitForText("[ Test vibrator ]", true) && Focused("[ Test vibrator ]"));
    // Enter on Test vibrator turns the vibrator on, and the next Enter turns it off.
    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForText("Vibrator: ON"));
    terminal_->Keys({"Enter"});
    EXPECT_TRUE(terminal_->WaitForText("Vibrator: off"));
    // F2 presses the handheld's ok button, as the status line announced.
    terminal_->Keys({"F2"});
    DismissBoxes({"| ok", "DoModal 1"});
    ExpectEnded(0);
}

TEST_F(TerminalFrontEnd, InterruptIsACloseRequest)
{
    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    // The interrupt key gives the same boxes as the close item of the system menu.
    terminal_->Keys({"C-c"});
    DismissBoxes({"| close", "| cancel", "DoModal 2"});
    ExpectEnded(0);
}

TEST_F(TerminalFrontEnd, TheTerminalIsGivenBackWhenAHandlerCrashesOrThrows)
{
    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    terminal_->Type("crash");
    // 134 is what the shell reports for a death by SIGABRT (128 + 6), and the terminal's settings
    // were still restored.
    ExpectEnded(134);

    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    terminal_->Type("throw");
    ExpectEnded(1);
    // The failure message is still on screen after the terminal was given back.
    EXPECT_TRUE(terminal_->WaitForText("ui_probe: a handler failed"));
}

// Said while the screen is taken, it would go with the alternate screen.
TEST_F(TerminalFrontEnd, WhatStandardErrorSaysMeanwhileIsShownWhenTheScreenIsGivenBack)
{
    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    terminal_->Type("warn");
    ASSERT_TRUE(terminal_->WaitForText("Barcode      warn"));
    terminal_->Keys({"Escape"});
    DismissBoxes({"| cancel", "DoModal 2"});
    ExpectEnded(0);
    // The held warning appears right before the shell's exit line, that is, after the screen was
    // given back.
    EXPECT_NE(terminal_->Screen().find("ui_probe: warned while the screen was taken\nexit=0\n"), std::string::npos)
        << terminal_->Screen();

    Start();
    ASSERT_TRUE(terminal_->WaitForText("[ Start ]"));
    terminal_->Type("warn");
    ASSERT_TRUE(terminal_->WaitForText("Barcode      warn"));
    terminal_->Type("crash");
    ExpectEnded(134);
    // Even when the probe crashes, the held warning reaches the terminal.
    EXPECT_NE(terminal_->Screen().find("ui_probe: warned while the screen was taken\n"), std::string::npos)
        << terminal_->Screen();
}

// What standard error said while the screen was held goes to the same terminal once the screen
// is given back; a terminal that nobody reads any more must not hold the program there.
TEST(HeldStandardError, IsNoReasonToHangOnATerminalThatNobodyReads)
{
    PseudoTerminal keys;
    PseudoTerminal screen;
    ASSERT_TRUE(keys.Opened() && screen.Opened());
    // Output and errors share the screen pseudo-terminal, which the test stops reading once the
    // redraws start.
    ChildProcess probe({.arguments = {PROBE_PATH},
                        .environment = {"QUORRIN_UI=terminal"},
                        .input = keys.Terminal(),
                        .output = screen.Terminal(),
                        .errors = screen.Terminal()});
    std::string shown;
    // Drawn text may arrive in pieces, so what has come so far is gathered in shown before
    // searching.
    ASSERT_TRUE(WaitUntil([&] { return (shown += screen.ReadWaiting()).find("[ Start ]") != std::string::npos; }));
    keys.Type("warn");
    ASSERT_TRUE(WaitUntil([&] { return (shown += screen.ReadWaiting()).find("warn") != std::string::npos; }));
    int columns = 80;
    ASSERT_TRUE(WaitUntil([&] {
        // The width steps from 81 up to 120 and then starts again at 80, so that each resize is a
        // real change and SIGWINCH makes the probe redraw.
        columns = columns < 120 ? columns + 1 : 80;
        screen.Resize(columns, 30);
        probe.Signal(SIGWINCH);
        // Loops until the unread screen terminal takes no more output.
        return screen.Full();
    })) << "redraws fill the terminal";

    probe.Signal(SIGQUIT);
    // The probe still dies of SIGQUIT within five seconds, although its terminal is full and the
    // warning is held for it.
    EXPECT_EQ(probe.Wait(std::chrono::seconds(5)), 128 + SIGQUIT);
}

}  // namespace
