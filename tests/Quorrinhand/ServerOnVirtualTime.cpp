#include "tests/Quorrinhand/ServerOnVirtualTime.h"

#include <filesystem>
#include <thread>

#include "platform/kernel/KernelObject.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/radio/BthUtil.h"
#include "platform/testing/OpenSockets.h"
#include "platform/testing/RadioPeer.h"
#include "platform/winsock/WinsockFaults.h"
#include "tests/support/SdpFixtures.h"

namespace quorrin::test {

namespace {

std::size_t EntriesIn(const std::string& folder)
{
    std::size_t count = 0;
    std::error_code error;
    for (auto entry = std::filesystem::directory_iterator(folder, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace

void ServerOnVirtualTime::SetUp()
{
    platform::SetClock(&clock_);
    // As the program's framework does, for its whole run.
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    // The device's lock is taken at the radio's first use and kept for the process's life.
    DWORD mode = 0;
    ASSERT_EQ(BthGetMode(&mode), ERROR_SUCCESS);
    // A sanitizer's runtime may start a thread of its own along with the process's first thread.
    std::thread([] {}).join();
    before_ = Now();
    server_.emplace();
    server_->Start(address_);
    ASSERT_TRUE(boxes_.Boxes().empty());
    ASSERT_FALSE(ChannelPath().empty());
}

void ServerOnVirtualTime::TearDown()
{
    StopAndDestroyServer();
    EXPECT_TRUE(time_.End()) << "every thread of the server ended on virtual time";
    WSACleanup();
}

std::string ServerOnVirtualTime::ChannelPath() const
{
    const std::string device = air_.DevicePath(kHandheld);
    std::error_code error;
    for (const auto& record : std::filesystem::directory_iterator(device + "/records", error)) {
        const auto stream = platform::testing::ReadAirFile(record.path().string());
        if (const auto channel = stream ? VibrationRecordChannel(*stream) : std::nullopt) {
            return device + "/rfcomm/" + std::to_string(*channel);
        }
    }
    return "";
}

void ServerOnVirtualTime::StopAndDestroyServer()
{
    if (server_) {
        // Known to the clock while it stops the server, so that time moves only while it waits:
        // the players' sleeps would carry time on past the steps it takes in real time.
        clock_.AddCallingThread();
        const auto stopping = clock_.Now();
        server_->Stop();
        clock_.RemoveCallingThread();
        EXPECT_LT(clock_.Now() - stopping, platform::Milliseconds(STOP_WAIT_MS))
            << "the accept thread ends within the wait";
        server_.reset();
    }
}

void ServerOnVirtualTime::ExpectNothingLeftBehind()
{
    EXPECT_TRUE(WaitUntil([] { return platform::RunningThreadCount() == 0; }));
    // A system thread goes a moment after its platform thread has told that it ended.
    EXPECT_TRUE(WaitUntil([this] { return Now().systemThreads == before_.systemThreads; }))
        << Now().systemThreads << " system threads, " << before_.systemThreads << " before";
    const Holdings after = Now();
    EXPECT_EQ(after.descriptors, before_.descriptors);
    EXPECT_EQ(after.handles, before_.handles);
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 1) << "the framework's start alone";
}

std::size_t ServerOnVirtualTime::Switches()
{
    return platform::VibratorSwitches().size();
}

std::size_t ServerOnVirtualTime::ServingThreads()
{
    const std::size_t running = platform::RunningThreadCount();
    return running > 0 ? running - 1 : 0;
}

ServerOnVirtualTime::Holdings ServerOnVirtualTime::Now()
{
    return {EntriesIn("/proc/self/fd"), EntriesIn("/proc/self/task"), platform::OpenHandleCount()};
}

}  // namespace quorrin::test
