/*
 * Tests how CVibrationServer's Start, Stop and Reset change the private air: the radio mode file,
 * the published records, the Winsock start count, the open sockets and the message boxes. A
 * successful Start sets the mode to "2", starts Winsock once and publishes one record with a
 * channel. Stop removes the record, then the channel, then writes back the mode saved at Start,
 * and ends the Winsock start. A table of injected faults checks what each failing step of Start
 * shows and what it leaves behind.
 */
#include <functional>

#include "AirChanges.h"
#include "ServerFixture.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelFaults.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/RadioFaults.h"
#include "platform/testing/OpenSockets.h"
#include "platform/winsock/WinsockFaults.h"

namespace {

using namespace quorrin::test;

using platform::radio::RadioFaults;
using platform::winsock::WinsockFaults;

TEST_F(ServerOnPrivateAir, StartPublishesTheServiceAndStopWithdrawsIt)
{
    CVibrationServer server;
    server.Start(address_);
    // Start leaves the first character of address_ zero, both when it succeeds and in every
    // failure case below.
    EXPECT_EQ(address_[0], 0);
    EXPECT_EQ(Mode(), "2");
    EXPECT_EQ(RecordCount(), 1u);
    EXPECT_GE(Channel(), 1);
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 1);
    EXPECT_TRUE(boxes_.Boxes().empty());

    server.Stop();
    EXPECT_EQ(Mode(), "1");
    EXPECT_EQ(RecordCount(), 0u);
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 0);
    EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
}

// The radio's mode comes back last, once the service is gone from the air.
TEST_F(ServerOnPrivateAir, StopWithdrawsTheRecordAndTheChannelBeforeTheModeComesBack)
{
    CVibrationServer server;
    server.Start(address_);
    const int channel = Channel();
    ASSERT_GE(channel, 1);
    const std::string record = Entries("records").front().filename().string();
    // AirChanges notes the changes under the device path from this point on, so Take() returns
    // them in the order Stop made them.
    AirChanges changes(DevicePath());
    server.Stop();
    EXPECT_EQ(changes.Take(),
              (std::vector<std::string>{"records/" + record + " gone", "rfcomm/" + std::to_string(channel) + " gone",
                                        "mode written"}));
    EXPECT_EQ(Mode(), "1");
}

TEST_F(ServerOnPrivateAir, StartOnARunningServerAndStopOnAStoppedOneDoNothing)
{
    CVibrationServer server;
    // Stop on a server that never started does not even read the radio mode.
    server.Stop();
    EXPECT_EQ(platform::radio::RadioCallCounts().getMode, 0u);
    server.Start(address_);
    const auto calls = platform::winsock::WinsockCallCounts();
    // A second Start opens no socket and starts Winsock no second time.
    server.Start(address_);
    EXPECT_EQ(platform::winsock::WinsockCallCounts().socket, calls.socket);
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 1);
    server.Stop();
    server.Stop();
    // Two mode writes are counted: one from Start and one from the first Stop; the second Stop
    // writes nothing.
    EXPECT_EQ(platform::radio::RadioCallCounts().setMode, 2u);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// One failing Start: the fault to inject, the box texts expected in order, and then the mode,
// Winsock start count and record count left behind.
struct StartFailure {
    const char* name;
    std::function<void()> setFaults;
    std::vector<std::u16string> boxes;
    const char* mode;
    int winsockStarts;
    std::size_t records;
};

TEST_F(ServerOnPrivateAir, EveryFailingStepShowsItsBoxAndLeavesItsTrace)
{
    const auto winsock = [](WinsockFaults faults) { return [faults] { platform::winsock::SetWinsockFaults(faults); }; };
    // Traced: radio failures leave the mode at "1" and Winsock unstarted; a failed WSAStartup
    // leaves the mode at "2"; later failures leave one Winsock start; from the listen case on, the
    // record stays published.
    const std::vector<StartFailure> failures = {
        {"radio mode unreadable",
         [] { platform::radio::SetRadioFaults({.getModeError = 5}); },
         {u"BthGetMode failed, error code 5"},
         "1",
         0,
         0},
        {"radio mode unsettable",
         [] { platform::radio::SetRadioFaults({.setModeError = 1168}); },
         {u"BthSetMode failed, error code 1168"},
         "1",
         0,
         0},
        {"winsock does not start", winsock({.startupError = 10091}), {u"WSAStartup failed"}, "2", 0, 0},
        {"no socket", winsock({.socketError = 10024}), {u"socket failed"}, "2", 1, 0},
        {"bind refused", winsock({.bindError = 10048}), {u"Init failed"}, "2", 1, 0},
        {"registration refused",
         winsock({.setServiceError = 10022}),
         {u"Registering of Bluetooth service failed, error code WSAEINVAL", u"Init failed"},
         "2",
         1,
         0},
        {"listen refused", winsock({.listenError = 10022}), {u"listen failed"}, "2", 1, 1},
        {"no event", [] { platform::SetKernelFaults({.eventCreationFails = 1}); }, {u"CreateEvent failed"}, "2", 1, 1},
        {"no thread",
         [] { platform::SetKernelFaults({.threadCreationFails = 1}); },
         {u"CreateThread failed"},
         "2",
         1,
         1},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // Each case starts from the same state: Winsock and radio faults reset, the records folder
        // emptied, the mode set, and no boxes recorded.
        platform::winsock::ResetWinsock();
        platform::radio::ResetRadioFaults();
        // Emptied in place: the device holds its records folder open.
        std::error_code noFolderYet;
        for (const auto& record : std::filesystem::directory_iterator(DevicePath() + "/records", noFolderYet)) {
            std::filesystem::remove(record);
        }
        BthSetMode(BTH_CONNECTABLE);
        boxes_.Clear();

        CVibrationServer server;
        // Faults are set only after the server is constructed, so that construction runs without
        // them.
        failure.setFaults();
        server.Start(address_);
        // Kernel faults are cleared as soon as Start returns, so they cannot reach the checks or
        // the Stop below.
        platform::SetKernelFaults({});
        EXPECT_EQ(boxes_.Texts(), failure.boxes);
        // Every box of a failed Start is captioned "Error", has no owner and takes MB_OK.
        for (const auto& box : boxes_.Boxes()) {
            EXPECT_EQ(box.caption, u"Error");
            EXPECT_EQ(box.owner, nullptr);
            EXPECT_EQ(box.type, MB_OK);
        }
        EXPECT_EQ(address_[0], 0);
        platform::radio::ResetRadioFaults();
        EXPECT_EQ(Mode(), failure.mode);
        EXPECT_EQ(platform::winsock::WinsockStartCount(), failure.winsockStarts);
        EXPECT_EQ(platform::testing::OpenSocketCount(), 0u);
        EXPECT_EQ(RecordCount(), failure.records);

        server.Stop();  // not running: nothing changes
        EXPECT_EQ(Mode(), failure.mode);
        EXPECT_EQ(RecordCount(), failure.records);
    }
}

TEST_F(ServerOnPrivateAir, TheSavedRadioModeComesBackWhateverItWas)
{
    // The radio starts powered off, which reads back as "0" once Stop writes the saved mode.
    BthSetMode(BTH_POWER_OFF);
    CVibrationServer server;
    server.Start(address_);
    EXPECT_EQ(Mode(), "2");
    server.Stop();
    EXPECT_EQ(Mode(), "0");
}

TEST_F(ServerOnPrivateAir, AfterALateFailureTheNextStartSavesDiscoverable)
{
    CVibrationServer server;
    platform::winsock::SetWinsockFaults({.listenError = 10022});
    server.Start(address_);
    platform::winsock::SetWinsockFaults({});
    EXPECT_EQ(Mode(), "2");

    // After the listen failure the mode was left at "2", so the next Start saves "2" and Stop
    // writes back "2", not the mode from before the first Start.
    server.Reset();
    server.Start(address_);
    server.Stop();
    EXPECT_EQ(Mode(), "2");
}

TEST_F(ServerOnPrivateAir, ResetAfterStopStartsAFreshServerOnAFreeChannel)
{
    CVibrationServer server;
    server.Start(address_);
    server.Stop();
    server.Reset();
    // A Start after Stop and Reset publishes exactly one record again and plays a sent "S" as two
    // switches.
    server.Start(address_);
    EXPECT_EQ(RecordCount(), 1u);
    EXPECT_TRUE(Send("S"));
    EXPECT_TRUE(WaitUntil([] { return Switches() == 2; }));
    server.Stop();
    EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
