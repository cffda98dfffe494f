// A fake handheld on the air, written from the air's conventions alone: it offers the
// vibration service and collects what is sent to it. Service records of any shape for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/RadioPeer.h"
#include "tests/support/SdpFixtures.h"

namespace quorrin::test {

inline constexpr ULONGLONG HANDHELD_ADDRESS = 0x00E2E2E2E2E2;
inline constexpr int HANDHELD_CHANNEL = 4;

// A handheld on the air that offers the vibration service and collects every pattern sent
// to it, one a connection, on a thread of its own.
class FakeHandheld {
public:
    explicit FakeHandheld(const std::string& air, ULONGLONG address = HANDHELD_ADDRESS, int channel = HANDHELD_CHANNEL);
    ~FakeHandheld();
    FakeHandheld(const FakeHandheld&) = delete;
    FakeHandheld& operator=(const FakeHandheld&) = delete;

    // Waits in real time, at most a few seconds, until count patterns have come.
    std::vector<std::string> WaitForPatterns(std::size_t count);
    // Everything sent before this call: waits until the receiver has found no connection
    // waiting in a look that began after the call.
    std::vector<std::string> Patterns();
    // Its service stays in the air, but nobody listens on its channel any more.
    void StopListening();

private:
    void Receive();
    void StopReceiving();

    platform::testing::RadioPeer peer_;
    int channel_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> patterns_;
    std::size_t emptyLooks_ = 0;
    std::atomic<bool> stop_{false};
    std::thread receiver_;
};

}  // namespace quorrin::test
