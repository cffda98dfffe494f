// The demo script with both programs in a terminal of its own, as a person runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TmuxSession.h"
#include "tests/support/WaitUntil.h"
#include "tests/system/VibratorLog.h"

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;

class Demo : public testing::Test {
protected:
    void SetUp() override
    {
        if (!TmuxSession::Available()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        ASSERT_TRUE(folder_.Made());
    }

    // The demo's folder is made under TMPDIR, which is the test's own folder.
    fs::path VibratorLogPath() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_.Path(), error)) {
            if (fs::exists(entry.path() / "vibrator.log", error)) {
                return entry.path() / "vibrator.log";
            }
        }
        return {};
    }

    // The demo reads patterns apart by a rest of more than 3 s.
    bool StillForMoreThanThreeSeconds() const
    {
        std::error_code error;
        const auto changed = fs::last_write_time(VibratorLogPath(), error);
        return !error && fs::file_time_type::clock::now() - changed > std::chrono::milliseconds(3500);
    }

    TemporaryFolder folder_{"quorrin-demo"};
    TmuxSession terminal_{100, 40};
};

TEST_F(Demo, CtrlCLetsTheDesktopSendEndThenReadsBackAndEndsWith130)
{
    terminal_.Type("TMPDIR='" + folder_.Path() +
                   "' '" DEMO_SCRIPT "' '" QUORRINHAND_PROGRAM "' '" QUORRINDESK_PROGRAM "'; echo exit=$?");
    terminal_.Keys({"Enter"});
    ASSERT_TRUE(terminal_.WaitForText("Press Enter to start Quorrindesk"));
    terminal_.Keys({"Enter"});
    ASSERT_TRUE(terminal_.WaitForText("Esc: cancel"));
    // Once the greeting has played, so that the end does not run into it.
    ASSERT_TRUE(WaitUntil([&] { return LogLines(ReadWholeFile(VibratorLogPath())) == 12; }));
    ASSERT_TRUE(WaitUntil([&] { return StillForMoreThanThreeSeconds(); }));

    terminal_.Keys({"C-c"});
    EXPECT_TRUE(terminal_.WaitForText("Waiting until the handheld's vibrator has been still for 3 s..."));
    ASSERT_TRUE(terminal_.WaitForText("exit=130\n")) << terminal_.Screen();
    const std::string screen = terminal_.Screen();
    EXPECT_TRUE(std::regex_search(screen, std::regex(R"( s  OK +LLLPLSL\n +[0-9.]+ s  END +SPLSPLSS\n)"))) << screen;
}

}  // namespace
