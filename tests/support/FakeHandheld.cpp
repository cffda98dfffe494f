#include "tests/support/FakeHandheld.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorrin::test {

namespace {

// Real time, only as a bound: each wait ends as soon as what it waits for has come.
constexpr auto kWaitLimit = std::chrono::seconds(10);

}  // namespace

FakeHandheld::FakeHandheld(const std::string& air, ULONGLONG address, int channel)
    : peer_(air, address, "handheld"), channel_(channel)
{
    peer_.AddRecord(0x00010000, ServiceRecord("vibration", static_cast<std::uint8_t>(channel)));
    EXPECT_TRUE(peer_.Listen(channel));
    receiver_ = std::thread([this] { Receive(); });
}

FakeHandheld::~FakeHandheld()
{
    StopReceiving();
}

void FakeHandheld::StopReceiving()
{
    stop_ = true;
    if (receiver_.joinable()) {
        receiver_.join();
    }
}

void FakeHandheld::StopListening()
{
    StopReceiving();
    peer_.StopListening(channel_);
}

void FakeHandheld::Receive()
{
    while (!stop_) {
        auto pattern = peer_.ReceiveOne(channel_, 20);
        {
            std::lock_guard lock(mutex_);
            if (pattern) {
                patterns_.push_back(std::move(*pattern));
            } else {
                ++emptyLooks_;
            }
        }
        changed_.notify_all();
    }
}

std::vector<std::string> FakeHandheld::WaitForPatterns(std::size_t count)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kWaitLimit, [&] { return patterns_.size() >= count; });
    return patterns_;
}

// The look under way at the call may have begun before a connection came; the one after it
// began later.
std::vector<std::string> FakeHandheld::Patterns()
{
    std::unique_lock lock(mutex_);
    const std::size_t settled = emptyLooks_ + 2;
    EXPECT_TRUE(changed_.wait_for(lock, kWaitLimit, [&] { return emptyLooks_ >= settled || stop_; }))
        << "the receiver never found the channel quiet";
    return patterns_;
}

}  // namespace quorrin::test
