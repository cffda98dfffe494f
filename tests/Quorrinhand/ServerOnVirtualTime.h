// A vibration server of this process on a private air, with its accept thread's polls and its
// players on virtual time that moves on at every sleep, so that a poll period or a pattern takes
// no real time; every box is recorded. What the process holds before the server is made is noted,
// so that a test can tell what the server left behind once it has gone.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "Quorrinhand/VibrationServer.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/VibratorRecording.h"
#include "tests/support/VirtualTime.h"
#include "tests/support/WaitUntil.h"

namespace quorrin::test {

class ServerOnVirtualTime : public ::testing::Test {
protected:
    static constexpr ULONGLONG kHandheld = 0x00B0B0B0B0B0;

    void SetUp() override;
    void TearDown() override;

    // The channel file that the server listens on, from the record it published.
    std::string ChannelPath() const;
    void StopAndDestroyServer();
    // After StopAndDestroyServer: no descriptor, thread, handle, socket or Winsock start more
    // than before the server was made, when Winsock had been started as the framework starts it.
    void ExpectNothingLeftBehind();

    static std::size_t Switches();
    // Platform threads beside the accept thread of a running server: connection threads and
    // players.
    static std::size_t ServingThreads();

    VirtualTime time_{platform::testing::VirtualClock::Mode::AutoAdvance};
    platform::testing::VirtualClock& clock_ = time_.Clock();
    platform::testing::PrivateAir air_{kHandheld, "handheld"};
    platform::testing::MessageBoxRecorder boxes_;
    platform::testing::VibratorRecording switches_;
    std::optional<CVibrationServer> server_;

private:
    struct Holdings {
        std::size_t descriptors = 0;
        std::size_t systemThreads = 0;
        std::size_t handles = 0;
    };
    static Holdings Now();

    Holdings before_;
    WCHAR address_[256] = u"";
};

}  // namespace quorrin::test
