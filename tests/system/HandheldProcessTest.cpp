// The Quorrinhand program as a process of its own on a private air, watched and driven by a
// peer that follows the air's conventions without the platform's stack.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>

#include "platform/testing/RadioPeer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/SdpFixtures.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;

constexpr ULONGLONG kHandheld = 0x00C0FFEE0001;

class HandheldProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Made());
        air_ = dir_ + "/air";
        fs::create_directory(air_);
        fs::permissions(air_, fs::perms::owner_all);
        // The handheld's own folder in the air, named from the same address that
        // QUORRIN_RADIO_ADDRESS gives it.
        device_ = air_ + "/" + platform::testing::AirAddressText(kHandheld);
    }

    std::unique_ptr<ChildProcess> StartHandheld()
    {
        return std::make_unique<ChildProcess>(
            std::vector<std::string>{QUORRINHAND_PROGRAM},
            std::vector<std::string>{"QUORRIN_RADIO_DIR=" + air_, "QUORRIN_RADIO_ADDRESS=00C0FFEE0001",
                                     "QUORRIN_RADIO_NAME=handheld", "QUORRIN_UI=script",
                                     "QUORRIN_VIBRATOR_LOG=" + Log()},
            dir_ + "/stdout");
    }

    // Thanks to the error_code overload, a records folder that is missing gives an empty list
    // instead of an exception.
    std::vector<fs::path> Records() const
    {
        std::vector<fs::path> records;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(device_ + "/records", error)) {
            records.push_back(entry.path());
        }
        return records;
    }

    std::string Log() const { return dir_ + "/vibrator.log"; }

    // The log's pulses as symbols: a pulse of about 200 ms is S, one of about 600 ms is L.
    std::string PulsesInLog() const
    {
        std::istringstream log(ReadWholeFile(Log()));
        std::string pulses;
        double time = 0;
        double onAt = -1;
        std::string state;
        while (log >> time >> state) {
            if (state == "on") {
                onAt = time;
            } else if (onAt >= 0) {
                pulses += time - onAt < 400 ? 'S' : 'L';
                onAt = -1;
            }
        }
        return pulses;
    }

    TemporaryFolder folder_{"quorrin-e2e"};
    std::string dir_ = folder_.Path();
    std::string air_;
    std::string device_;
};

TEST_F(HandheldProcess, PublishesItsServicePlaysAPatternAndWithdrawsOnSigterm)
{
    auto handheld = StartHandheld();
    ASSERT_TRUE(handheld->Started());
    ASSERT_TRUE(WaitUntil([&] { return Records().size() == 1 && handheld->Listens(); }));
    const std::string stream = ReadWholeFile(Records().front().string());
    ASSERT_EQ(stream.size(), 55u);
    const int channel = VibrationRecordChannel(stream).value_or(-1);
    EXPECT_TRUE(fs::exists(device_ + "/rfcomm/" + std::to_string(channel)));
    EXPECT_EQ(platform::testing::ReadAirFile(device_ + "/mode"), "2");
    // Position 44 of the 55 bytes leaves the record's last 11 bytes, which is the length of the
    // expected string.
    EXPECT_EQ(stream.substr(44), std::string("\x25\x09vibration", 11));

    ASSERT_TRUE(platform::testing::SendToChannel(air_, kHandheld, channel, "LSPS"));
    // Only S and L make pulses, so the P of "LSPS" adds none to the log.
    EXPECT_TRUE(WaitUntil([&] { return PulsesInLog() == "LSS"; }));

    handheld->Signal(SIGTERM);
    EXPECT_EQ(handheld->Wait(), 0);
    // After SIGTERM the record is gone and the mode is back to "1" from the "2" it showed while
    // published.
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(platform::testing::ReadAirFile(device_ + "/mode"), "1");
    EXPECT_EQ(ReadWholeFile(dir_ + "/stdout"), "");
}

TEST_F(HandheldProcess, RunsOnAfterTheEndOfItsInput)
{
    auto handheld = StartHandheld();
    ASSERT_TRUE(WaitUntil([&] { return Records().size() == 1; }));
    handheld->CloseInput();
    // A wait of 300 ms that returns no status means the handheld is still running after its input
    // has closed.
    EXPECT_FALSE(handheld->Wait(std::chrono::milliseconds(300)));
    handheld->Signal(SIGTERM);
    EXPECT_EQ(handheld->Wait(), 0);
}

}  // namespace
