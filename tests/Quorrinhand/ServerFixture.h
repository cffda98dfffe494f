// A vibration server on a private air, with every box recorded and a desktop-side peer that
// follows the air's conventions directly.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Quorrinhand/VibrationServer.h"
#include "RawConnection.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/RadioPeer.h"
#include "platform/testing/VibratorRecording.h"
#include "tests/support/SdpFixtures.h"
#include "tests/support/WaitUntil.h"

namespace quorrin::test {

class ServerOnPrivateAir : public ::testing::Test {
protected:
    static constexpr ULONGLONG kHandheld = 0x00A1A1A1A1A1;

    std::string DevicePath() const { return air_.DevicePath(kHandheld); }

    std::optional<std::string> Mode() const { return platform::testing::ReadAirFile(DevicePath() + "/mode"); }

    std::vector<std::filesystem::path> Entries(const std::string& folder) const
    {
        std::vector<std::filesystem::path> entries;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(DevicePath() + "/" + folder, error)) {
            entries.push_back(entry.path());
        }
        return entries;
    }

    std::size_t RecordCount() const { return Entries("records").size(); }

    // The channel that the server listens on, from the record it published.
    int Channel() const
    {
        const auto records = Entries("records");
        if (records.size() != 1) {
            return -1;
        }
        const auto stream = platform::testing::ReadAirFile(records.front().string());
        return stream ? VibrationRecordChannel(*stream).value_or(-1) : -1;
    }

    bool Send(const std::string& bytes) const
    {
        return platform::testing::SendToChannel(air_.Path(), kHandheld, Channel(), bytes);
    }

    // A connection held open by the test, straight on the channel's Unix socket.
    int OpenConnection() const { return ConnectUnixSocket(DevicePath() + "/rfcomm/" + std::to_string(Channel())); }

    static std::size_t Switches() { return platform::VibratorSwitches().size(); }

    platform::testing::PrivateAir air_{kHandheld, "handheld"};
    platform::testing::MessageBoxRecorder boxes_;
    platform::testing::VibratorRecording switches_;
    WCHAR address_[256] = u"";
};

}  // namespace quorrin::test
