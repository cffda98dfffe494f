/*
 * Runs the probe as a child process under the script front end, writes input lines to it and reads
 * each message box back as a [ui_probe] line, keeping standard error for checks. The ReadAhead
 * tests drive ScriptFrontEnd directly against a MessageQueue installed with SetInputQueue, to
 * check that the reader holds back and stops.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <memory>

#include "platform/framework/MessageQueue.h"
#include "platform/ui/ScriptFrontEnd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

using Lines = std::vector<std::string>;

// Runs the probe headless, gives it the input and reads its boxes until it ends.
Lines BoxesOf(ChildProcess& probe)
{
    Lines lines;
    while (auto line = probe.ReadLine()) {
        lines.push_back(*line);
    }
    return lines;
}

ChildProcess Probe(std::vector<std::string> environment = {})
{
    // QUORRIN_UI=script is appended, so callers pass only their extra entries.
    environment.push_back("QUORRIN_UI=script");
    return ChildProcess({.arguments = {PROBE_PATH}, .environment = environment, .captureErrors = true});
}

TEST(ScriptFrontEnd, EachLineIsAnInputEventAndTheEndOfInputClosesTheDesktop)
{
    ChildProcess probe = Probe();
    probe.WriteInput(
        "4711\n\\click 1000\n\\click 1001\n\\\\back\\slash\n\\size 100 50\n\\bogus\nGrüße\r\n\\f1\n"
        "\x1b[2Jred\a\x7f\nlast");
    probe.CloseInput();
    // Box text is escaped onto one line, so backslashes double and the newline in cancel\nbye is
    // written as \n. The end of input closes the dialog, giving close, cancel and DoModal 2.
    EXPECT_EQ(BoxesOf(probe),
              (Lines{"[ui_probe] sent 4711", "[ui_probe] start", "[ui_probe] sent \\\\back\\\\slash",
                     "[ui_probe] size 0 100x50", "[ui_probe] sent Grüße", "[ui_probe] ui_probe has no help file.",
                     "[ui_probe] sent \\x1B[2Jred\\x07\\x7F", "[ui_probe] sent last", "[ui_probe] close",
                     "[ui_probe] cancel\\nbye", "[ui_probe] DoModal 2"}));
    EXPECT_EQ(probe.Wait(), 0);
    EXPECT_NE(probe.ErrorOutput().find("ui_probe: input line 6: unknown command \"\\bogus\""), std::string::npos);
}

TEST(ScriptFrontEnd, TheSystemMenusCommandsAndNestedDialogsTakeTheLinesInTurn)
{
    ChildProcess probe = Probe();
    // The \enter line goes to the nested about dialog, which ends with 1. 61536 is 0xF060, which
    // the script parser reads as SC_CLOSE, so the probe ends without an end of input.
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
    // After the end of input the handheld keeps running, and no box comes within 300 ms.
    EXPECT_EQ(probe.ReadLine(std::chrono::milliseconds(300)), std::nullopt);
    probe.Signal(SIGTERM);
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] close", "[ui_probe] cancel\\nbye", "[ui_probe] DoModal 2"}));
    EXPECT_EQ(probe.Wait(), 0);
}

TEST(ScriptFrontEnd, TheCaptionsOkButtonEndsTheHandheldsDialog)
{
    ChildProcess probe = Probe({"PROBE_HANDHELD=1"});
    probe.WriteInput("\\ok\n");
    // The caption's OK reaches OnBnClickedOk, which finds no text field and ends the dialog with
    // 1.
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] ok", "[ui_probe] DoModal 1"}));
    EXPECT_EQ(probe.Wait(), 0);
}

class CloseSignals : public ::testing::TestWithParam<int> {};

TEST_P(CloseSignals, PostACloseRequestToTheMainDialog)
{
    ChildProcess probe = Probe();
    probe.WriteInput("4711\n");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] sent 4711");
    probe.Signal(GetParam());
    // Each signal takes the same close path that the end of input takes on the desktop.
    EXPECT_EQ(BoxesOf(probe), (Lines{"[ui_probe] close", "[ui_probe] cancel\\nbye", "[ui_probe] DoModal 2"}));
    EXPECT_EQ(probe.Wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(ScriptFrontEnd, CloseSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST(ScriptFrontEnd, AnUnknownFrontEndIsNamedAndAnExceptionFromAHandlerEndsTheProgram)
{
    // Without a script setting, the unknown value is warned about and ignored, and the probe still
    // reads its input lines.
    ChildProcess probe({.arguments = {PROBE_PATH}, .environment = {"QUORRIN_UI=unknown"}, .captureErrors = true});
    probe.WriteInput("\\click 1000\nthrow\n");
    EXPECT_EQ(probe.ReadLine(), "[ui_probe] start");
    // Typing throw makes the change handler throw, so no more boxes appear and the probe writes
    // the message and exits with 1.
    EXPECT_EQ(probe.ReadLine(), std::nullopt);
    EXPECT_EQ(probe.Wait(), 1);
    const std::string errors = probe.ErrorOutput();
    EXPECT_NE(errors.find("ui_probe: QUORRIN_UI=unknown is neither terminal nor script; ignored"), std::string::npos);
    EXPECT_NE(errors.find("ui_probe: a handler failed"), std::string::npos);
}

// A file of barcodes given faster than a dialog takes them: the reader holds back once its
// read-ahead waits in the queue, loses no line, and still stops when its front end ends.
class ReadAhead : public ::testing::Test {
protected:
    static constexpr int LINES = 20000;
    // Well above what the reader keeps ahead, far below all the lines' input.
    static constexpr std::size_t BOUND = 1000;

    // Writes 20000 lines of 1 and opens them read-only, installing the queue before any test
    // builds a ScriptFrontEnd.
    void SetUp() override
    {
        std::ofstream file(path_);
        for (int i = 0; i < LINES; ++i) {
            file << "1\n";
        }
        file.close();
        input_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        platform::SetInputQueue(queue_);
    }
    void TearDown() override
    {
        platform::SetInputQueue(nullptr);
        ::close(input_);
    }
    // A zero timeout makes WaitForRoom only sample the queue instead of blocking.
    bool HoldsAtLeast(std::size_t items) { return !queue_->WaitForRoom(items, std::chrono::milliseconds(0)); }

    TemporaryFolder folder_{"quorrin-readahead"};
    std::string path_ = folder_.Path() + "/input";
    int input_ = -1;
    std::shared_ptr<platform::MessageQueue> queue_ = std::make_shared<platform::MessageQueue>();
};

TEST_F(ReadAhead, LosesNoLineWhileItHoldsBack)
{
    platform::ScriptFrontEnd frontEnd(input_);
    // Taking starts only after the reader has run ahead by 100 items.
    ASSERT_TRUE(WaitUntil([&] { return HoldsAtLeast(100); }, std::chrono::seconds(10)));
    int typed = 0;
    int enters = 0;
    bool ended = false;
    while (!ended) {
        // Checked before every take, so at each sample the reader has fewer than BOUND items
        // waiting.
        ASSERT_FALSE(HoldsAtLeast(BOUND)) << "after " << typed << " lines";
        const auto item = queue_->Take();
        const auto& input = std::get<platform::Input>(item);
        // Each line gives a Text item holding 1 and a Key item, so both counts must reach LINES.
        typed += input.kind == platform::Input::Kind::Text && input.text == u"1" ? 1 : 0;
        enters += input.kind == platform::Input::Kind::Key ? 1 : 0;
        ended = input.kind == platform::Input::Kind::EndOfInput;
    }
    EXPECT_EQ(typed, LINES);
    EXPECT_EQ(enters, LINES);
}

TEST_F(ReadAhead, KeepsLittleInTheQueueAndStopsWithItsFrontEnd)
{
    {
        // Leaving this scope destroys the front end while most of the file is unread.
        platform::ScriptFrontEnd frontEnd(input_);
        ASSERT_TRUE(WaitUntil([&] { return HoldsAtLeast(100); }, std::chrono::seconds(10)));
    }
    // Close marks the end of what the reader posted. Fewer than BOUND items ahead of it means the
    // reader stopped well short of the 40000 items all the lines would give.
    queue_->Post(platform::Input::Close());
    std::size_t waiting = 0;
    while (std::get<platform::Input>(queue_->Take()).kind != platform::Input::Kind::Close) {
        ++waiting;
    }
    EXPECT_LT(waiting, BOUND);
}

}  // namespace
