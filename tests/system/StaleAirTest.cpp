// Both programs as processes of their own on an air that holds what earlier runs left behind,
// and on an air that is removed while they run. Each program goes on with its own messages;
// neither crashes nor hangs.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/radio/BthUtil.h"
#include "platform/testing/RadioPeer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeHandheld.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

using namespace quorrin::test;

namespace fs = std::filesystem;
using platform::testing::AirAddressText;
using platform::testing::LeaveStaleSocket;
using platform::testing::RadioPeer;

constexpr ULONGLONG kHandheld = 0x00C0FFEE00A1;
// Below the handheld, so that an inquiry would come to them first.
constexpr ULONGLONG kGonePhone = 0x000000000010;
constexpr ULONGLONG kPrinter = 0x000000000030;

const std::string CONNECT_FAILED =
    "[Quorrindesk] Connect failed - Please start the bluetooth server on your mobile phone\n";

class StaleAir : public testing::Test {
protected:
    StaleAir()
    {
        fs::create_directory(Air());
        fs::permissions(Air(), fs::perms::owner_all, fs::perm_options::replace);
        const fs::path list = dir_ + "/home/Quorrin - Bluetooth edition - Settings/barcodes.txt";
        fs::create_directories(list.parent_path());
        std::ofstream(list, std::ios::binary) << "E$1\n";
    }

    std::string Air() const { return dir_ + "/air"; }
    std::string Device(ULONGLONG address) const { return Air() + "/" + AirAddressText(address); }
    std::string Log() const { return dir_ + "/vibrator.log"; }
    std::string Output(const char* program) const { return ReadWholeFile(dir_ + "/" + program + ".out"); }

    std::vector<std::string> Entries(const std::string& folder) const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    void StartHandheld()
    {
        handheld_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUORRINHAND_PROGRAM},
            std::vector<std::string>{"QUORRIN_RADIO_DIR=" + Air(), "QUORRIN_RADIO_ADDRESS=" + AirAddressText(kHandheld),
                                     "QUORRIN_RADIO_NAME=handheld", "QUORRIN_UI=script",
                                     "QUORRIN_VIBRATOR_LOG=" + Log()},
            dir_ + "/handheld.out");
        ASSERT_TRUE(handheld_->Started());
        // Its server has started once the radio is discoverable, its record is in the air and
        // it listens.
        ASSERT_TRUE(WaitUntil([&] {
            return platform::testing::ReadAirFile(Device(kHandheld) + "/mode") == "2" &&
                   Entries(Device(kHandheld) + "/records") == std::vector<std::string>{"00010000.sdp"} &&
                   handheld_->Listens();
        }));
    }

    void StartDesk()
    {
        desk_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUORRINDESK_PROGRAM, "/SHOWERRORS"},
            std::vector<std::string>{"QUORRIN_RADIO_DIR=" + Air(), "QUORRIN_RADIO_ADDRESS=00D0D0D0D0A1",
                                     "QUORRIN_RADIO_NAME=desktop", "QUORRIN_UI=script",
                                     "XDG_DATA_HOME=" + dir_ + "/home"},
            dir_ + "/desk.out");
        ASSERT_TRUE(desk_->Started());
    }

    // Switchings on in the vibrator log so far.
    std::size_t Pulses() const
    {
        std::istringstream log(ReadWholeFile(Log()));
        std::size_t pulses = 0;
        for (std::string line; std::getline(log, line);) {
            pulses += line.ends_with(" on") ? 1 : 0;
        }
        return pulses;
    }

    TemporaryFolder folder_{"quorrin-stale"};
    std::string dir_ = folder_.Path();
    std::unique_ptr<ChildProcess> handheld_;
    std::unique_ptr<ChildProcess> desk_;
};

TEST_F(StaleAir, WhatEarlierRunsLeftIsNeitherTakenForTheHandheldNorInItsWay)
{
    {
        // A phone that offered the service, crashed and left its record and socket file.
        RadioPeer gonePhone(Air(), kGonePhone, "gone phone");
        gonePhone.AddRecord(0x00010000, ServiceRecord("vibration", 1));
    }
    ASSERT_TRUE(LeaveStaleSocket(Device(kGonePhone) + "/rfcomm/1"));
    {
        // The handheld's own device, as a run that crashed left it.
        RadioPeer earlierRun(Air(), kHandheld, "handheld", BTH_CONNECTABLE);
        earlierRun.AddRecord(0x00020000, ServiceRecord("vibration", 9));
    }
    ASSERT_TRUE(LeaveStaleSocket(Device(kHandheld) + "/rfcomm/1"));
    ASSERT_TRUE(LeaveStaleSocket(Device(kHandheld) + "/rfcomm/9"));
    // A device in range with another service, whose socket nobody listens on, and entries of
    // the air that are no devices.
    RadioPeer printer(Air(), kPrinter, "printer");
    printer.AddRecord(0x00010000, ServiceRecord("printer", 2));
    ASSERT_TRUE(LeaveStaleSocket(Device(kPrinter) + "/rfcomm/2"));
    std::ofstream(Air() + "/000000000020") << "not a folder";
    fs::create_directory(Air() + "/not a device");

    StartHandheld();
    EXPECT_EQ(Entries(Device(kHandheld) + "/rfcomm"), std::vector<std::string>{"1"}) << "a stale socket file is free";
    StartDesk();
    ASSERT_TRUE(WaitUntil([&] { return Pulses() >= 1; })) << "OK has come";
    desk_->WriteInput("1\n");
    desk_->CloseInput();
    EXPECT_EQ(desk_->Wait(), 0);
    // OK, E and END: 6 + 1 + 6 pulses.
    EXPECT_TRUE(WaitUntil([&] { return Pulses() == 13; })) << Pulses() << " pulses";
    EXPECT_EQ(Output("desk"), "");

    handheld_->Signal(SIGTERM);
    EXPECT_EQ(handheld_->Wait(), 0);
    EXPECT_EQ(Output("handheld"), "");
}

TEST_F(StaleAir, AnAirRemovedWhileBothRunLeavesEachToItsOwnMessages)
{
    StartHandheld();
    StartDesk();
    ASSERT_TRUE(WaitUntil([&] { return Pulses() >= 1; })) << "OK has come";
    fs::remove_all(Air());

    desk_->WriteInput("1\n");
    EXPECT_TRUE(WaitUntil([&] { return Output("desk") == CONNECT_FAILED; })) << Output("desk");
    // The handheld still answers its buttons: "Test vibrator" comes in among the OK's pulses.
    handheld_->WriteInput("\\click 1006\n");
    EXPECT_TRUE(WaitUntil([&] { return Pulses() == 7; })) << Pulses() << " pulses";

    desk_->CloseInput();
    EXPECT_EQ(desk_->Wait(), 0);
    EXPECT_EQ(Output("desk"), CONNECT_FAILED + CONNECT_FAILED) << "END could not go either";
    handheld_->Signal(SIGTERM);
    EXPECT_EQ(handheld_->Wait(), 0);
    EXPECT_EQ(Output("handheld"), "");
}

}  // namespace
