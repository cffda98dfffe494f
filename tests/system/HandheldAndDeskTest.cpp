// Both programs as processes of their own on a private air: what the desktop sends, the
// handheld plays, and its vibrator log reads back as the patterns sent.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/testing/RadioPeer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/system/VibratorLog.h"

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;

class HandheldAndDesk : public testing::Test {
protected:
    // Every test here sends barcode 7, the only entry of this list, in the same "name$code" form
    // as the other tests' lists.
    HandheldAndDesk()
    {
        UseAir(dir_ + "/air");
        const fs::path list = dir_ + "/home/Quorrin - Bluetooth edition - Settings/barcodes.txt";
        fs::create_directories(list.parent_path());
        std::ofstream(list, std::ios::binary) << "Tee$7\n";
    }

    void UseAir(const std::string& air)
    {
        air_ = air;
        fs::create_directory(air_);
        // replace clears every other permission bit, leaving only the owner's.
        fs::permissions(air_, fs::perms::owner_all, fs::perm_options::replace);
    }
    std::string Air() const { return air_; }
    std::string Log() const { return dir_ + "/vibrator.log"; }

    // The error_code overloads make a records folder that does not exist yet count as false
    // instead of throwing.
    bool HandheldPublished() const
    {
        std::error_code error;
        const fs::path records = Air() + "/00C0FFEE0002/records";
        return fs::exists(records, error) && !fs::is_empty(records, error);
    }

    // Waits until the next pattern, of that many pulses, has been played, and decodes its lines.
    std::string NextPattern(std::size_t pulses)
    {
        // Each pulse takes two log lines. For example, the greeting's 6 pulses give wanted = 0 +
        // 12, and the next call, for 3 pulses, gives 12 + 6 = 18.
        const std::size_t wanted = linesRead_ + 2 * pulses;
        EXPECT_TRUE(WaitUntil([&] { return LogLines(ReadWholeFile(Log())) >= wanted; }))
            << "the vibrator played " << pulses << " pulses";
        std::istringstream log(ReadWholeFile(Log()));
        std::string line;
        std::string segment;
        // Only lines linesRead_ to wanted - 1 are kept, so each call decodes just the new pattern.
        // Lines already written past wanted are left for the next call.
        for (std::size_t index = 0; std::getline(log, line) && index < wanted; ++index) {
            if (index >= linesRead_) {
                segment += line + "\n";
            }
        }
        linesRead_ = wanted;
        return DecodeVibratorLog(segment);
    }

    std::unique_ptr<ChildProcess> StartHandheld() const
    {
        auto handheld = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUORRINHAND_PROGRAM},
            std::vector<std::string>{"QUORRIN_RADIO_DIR=" + Air(), "QUORRIN_RADIO_ADDRESS=00C0FFEE0002",
                                     "QUORRIN_RADIO_NAME=handheld", "QUORRIN_UI=script",
                                     "QUORRIN_VIBRATOR_LOG=" + Log()},
            dir_ + "/handheld.out");
        // Input is closed at once, since the handheld runs on after the end of its input.
        handheld->CloseInput();
        return handheld;
    }

    std::unique_ptr<ChildProcess> StartDesk() const
    {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{QUORRINDESK_PROGRAM},
            std::vector<std::string>{"QUORRIN_RADIO_DIR=" + Air(), "QUORRIN_RADIO_ADDRESS=00C0FFEE0001",
                                     "QUORRIN_RADIO_NAME=desktop", "QUORRIN_UI=script",
                                     "XDG_DATA_HOME=" + dir_ + "/home"},
            dir_ + "/desk.out");
    }

    // Both programs on the air: the greeting, a barcode of the list, one that is not, the end.
    void ExpectEveryPatternPlays()
    {
        const auto handheld = StartHandheld();
        // The desk starts only after this, because a desk that finds no handheld ends at once.
        ASSERT_TRUE(WaitUntil([&] { return HandheldPublished() && handheld->Listens(); }))
            << "the handheld's record is in the air and its server listens";
        const auto desk = StartDesk();
        EXPECT_EQ(NextPattern(6), "LLLPLSL");
        desk->WriteInput("7\n");
        EXPECT_EQ(NextPattern(3), "LPSPS") << "TEE without its last letter gap";
        desk->WriteInput("999\n");
        EXPECT_EQ(NextPattern(8), "LSPSSPSLSS");
        desk->CloseInput();
        EXPECT_EQ(desk->Wait(), 0);
        EXPECT_EQ(NextPattern(6), "SPLSPLSS");

        handheld->Signal(SIGTERM);
        EXPECT_EQ(handheld->Wait(), 0);
        EXPECT_EQ(ReadWholeFile(dir_ + "/desk.out"), "");
        EXPECT_EQ(ReadWholeFile(dir_ + "/handheld.out"), "");
    }

    TemporaryFolder folder_{"quorrin-both"};
    std::string dir_ = folder_.Path();
    std::string air_;
    std::size_t linesRead_ = 0;
};

TEST_F(HandheldAndDesk, TheHandheldPlaysEveryPatternTheDesktopSends)
{
    ExpectEveryPatternPlays();
}

TEST_F(HandheldAndDesk, BothFindEachOtherOnAnAirPathOfTwoHundredCharacters)
{
    // Far longer than a socket address holds, for the channels' sockets in the device folders.
    const std::string folder = dir_ + "/";
    // The path is padded to exactly 200 characters: if dir_ + "/" is 30 characters long, 170 'a's
    // are added.
    UseAir(folder + std::string(200 - folder.size(), 'a'));
    ASSERT_EQ(Air().size(), 200u);
    ExpectEveryPatternPlays();
}

}  // namespace
