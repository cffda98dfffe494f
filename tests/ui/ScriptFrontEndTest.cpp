/*
 * Runs the probe program under the script front end and checks, line by line, what it prints to
 * standard output for each input line, and then its exit status and error text. The tests cover
 * commands written after a backslash, plain text lines, the end of input, the handheld variant
 * that keeps running until a signal, close signals, and an unknown QUORRIN_UI value.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/ChildProcess.h"

namespace {

using Lines = std::vector<std::string>;

// Runs the probe headless, gives it the input and reads its boxes until it ends.
Lines BoxesOf(ChildProcess& probe)
{
    // Collects lines until ReadLine gives nullopt, at the end of output or after its default wait.
    Lines lines;
    while (auto line = probe.ReadLine()) {
        lines.push_back(*line);
    }
    return lines;
}

ChildProcess Probe(std::vector<std::string> environment = {})
{
    // The unknown-front-end test builds its ChildProcess itself because it needs a different
    // QUORRIN_UI.
    environment.push_back("QUORRIN_UI=script");
    return ChildProcess({.arguments = {PROBE_PATH}, .environment = environment, .captureErrors = true});
}

TEST(ScriptFrontEnd, EachLineIsAnInputEventAndTheEndOfInputClosesTheDesktop)
{
    ChildProcess probe = Probe();
    // The test expects a \r before the newline to be dropped with it, control bytes to come back
    // as \x escapes, and the final "last" to be sent without a newline. "\click 1001" is expected
    // to print nothing, and "\f1" the help message.
    probe.WriteInput("4711\n\\click 1000\n\\click 1001\n\\\\back\\slash\n\\size 100 50\n\\bogus\nGrüße\r\n\\f1\n"
                     "\x1b[2Jred\a\x7f\nlast");
    probe.CloseInput();
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] sent 4711", "[ui_probe] start", "[ui_probe] sent \\\\back\\\\slash",
                                     "[ui_probe] size 0 100x50", "[ui_probe] sent Grüße",
                                     "[ui_probe] ui_probe has no help file.", "[ui_probe] sent \\x1B[2Jred\\x07\\x7F",
                                     "[ui_probe] sent last",
                                     "[ui_probe] close", "[ui_probe] cancel\\nbye", "[ui_probe] DoModal 2"}));
    EXPECT_EQ(probe.Wait(), 0);
    EXPECT_NE(probe.ErrorOutput().find("ui_probe: input line 6: unknown command \"\\bogus\""), std::string::npos);
}

TEST(ScriptFrontEnd, TheSystemMenusCommandsAndNestedDialogsTakeTheLinesInTurn)
{
    ChildProcess probe = Probe();
    // Input stays open, and each ReadLine checks one message in turn, so the order is tested.
    probe.WriteInput("\\syscommand 0x0010\n\\enter\n\\minimize\n\\restore\n\\syscommand 61536\n");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] about 1");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] size 1 0x0");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] size 0 300x163");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] close");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] cancel\\nbye");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] DoModal 2");
    EXPECT_EQ(probe.Wait(), 0);
}

TEST(ScriptFrontEnd, TheHandheldRunsOnAtTheEndOfInputUntilASignal)
{
    ChildProcess probe = Probe({"PROBE_HANDHELD=1"});
    probe.WriteInput("\\click 1000\n");
    probe.CloseInput();
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] start");
    // After the end of input, the handheld prints nothing for 300 ms, showing that the end of
    // input did not close it; only the SIGTERM below does.
    EXPECT_EQ(probe.ReadLine(std::chrono::milliseconds(300)), std::nullopt);
    probe.Signal(SIGTERM);
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] close", "[ui_probe] cancel\\nbye", "[ui_probe] DoModal 2"}));
    EXPECT_EQ(probe.Wait(), 0);
}

TEST(ScriptFrontEnd, TheCaptionsOkButtonEndsTheHandheldsDialog)
{
    ChildProcess probe = Probe({"PROBE_HANDHELD=1"});
    // Input is left open: the \ok line alone is expected to end the dialog, with DoModal 1 instead
    // of 2.
    probe.WriteInput("\\ok\n");
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] ok", "[ui_probe] DoModal 1"}));
    EXPECT_EQ(probe.Wait(), 0);
}

class CloseSignals : public ::testing::TestWithParam<int> {};

// Each signal given below is expected to close the program the same way the end of input does in
// the first test.
TEST_P(CloseSignals, PostACloseRequestToTheMainDialog)
{
    ChildProcess probe = Probe();
    probe.WriteInput("4711\n");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] sent 4711");
    probe.Signal(GetParam());
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] close", "[ui_probe] cancel\\nbye", "[ui_probe] DoModal 2"}));
    EXPECT_EQ(probe.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(ScriptFrontEnd, CloseSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(ScriptFrontEnd, AnUnknownFrontEndIsNamedAndAnExceptionFromAHandlerEndsTheProgram)
{
    // An unknown front end is expected to be named in the errors while input lines still work. The
    // "throw" line then ends the program with status 1 and no further output.
    ChildProcess probe({.arguments = {PROBE_PATH}, .environment = {"QUORRIN_UI=unknown"}, .captureErrors = true});
    probe.WriteInput("\\click 1000\nthrow\n");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] start");
    EXPECT_EQ(probe.ReadLine(), std::nullopt);
    EXPECT_EQ(probe.Wait(), 1);
    const std::string errors = probe.ErrorOutput();
    EXPECT_NE(errors.find("ui_probe: QUORRIN_UI=unknown is neither terminal nor script; ignored"), std::string::npos);
    EXPECT_NE(errors.find("ui_probe: a handler failed"), std::string::npos);
}

}  // namespace
