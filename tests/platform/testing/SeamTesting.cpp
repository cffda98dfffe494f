/*
 * Puts every platform test seam into a non-normal state and checks that each is back to normal,
 * for the seam reset tests. SetEverySeam turns on faults, call recording, a virtual clock, a
 * message box presenter and interceptor, a shell start record and short terminal waits. It also
 * leaves Winsock started and the vibrator on. ExpectEverySeamNormal exercises each area and
 * expects default behaviour. The clock and interceptor are made once and never freed, so an
 * address a seam keeps stays valid.
 */
#include "tests/platform/testing/SeamTesting.h"

#include <gtest/gtest.h>

#include "platform/framework/MessageBox.h"
#include "platform/framework/MessageBoxInterceptor.h"
#include "platform/framework/MessageBoxPresenter.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/KernelFaults.h"
#include "platform/modules/ModuleFaults.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/RadioFaults.h"
#include "platform/sdp/SdpFaults.h"
#include "platform/sdp/SdpState.h"
#include "platform/shell/ShellStartObserver.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/ShellStartRecorder.h"
#include "platform/testing/VirtualClock.h"
#include "platform/ui/TerminalWaits.h"
#include "platform/winsock/WinsockFaults.h"

using namespace platform;
using namespace platform::testing;

namespace quorrin::test {

namespace {

// Lives as long as the process: a test may leave it installed for the next one to find.
VirtualClock& TheVirtualClock()
{
    static auto* clock = new VirtualClock;
    return *clock;
}

struct CountingInterceptor : MessageBoxInterceptor {
    int Present(const MessageBoxRequest&) override
    {
        ++boxes;
        // It answers IDCANCEL and counts each box, so a box reaching it shows in both the answer
        // and the count.
        return IDCANCEL;
    }
    int boxes = 0;
};

CountingInterceptor& TheInterceptor()
{
    static auto* interceptor = new CountingInterceptor;
    return *interceptor;
}

bool SwitchVibrator(bool on)
{
    NLED_SETTINGS_INFO settings = {};
    settings.OffOnBlink = on ? 1 : 0;
    return NLedSetDevice(NLED_SETTINGS_INFO_ID, &settings) != FALSE;
}

}  // namespace

void SetEverySeam()
{
    // What a test leaves besides faults: Winsock started and the vibrator on.
    WSADATA data{};
    EXPECT_EQ(WSAStartup(0x0202, &data), 0);
    EXPECT_TRUE(SwitchVibrator(true));
    SetKernelFaults({.threadCreationFails = 1, .eventCreationFails = 1});
    SetModuleFaults({.missingModules = {u"coredll.dll"}});
    winsock::RecordWinsockCalls(true);
    winsock::SetWinsockFaults({.startupError = WSASYSNOTREADY, .socketError = WSAENETDOWN});
    radio::SetRadioFaults({.getModeError = 5, .setModeError = 5});
    sdp::SetSdpFaults({.recordCreationFails = E_OUTOFMEMORY});
    RecordVibratorSwitches(true);
    SetVibratorFaults({.ledCount = 0, .switchOnFails = true});
    SetClock(&TheVirtualClock());
    SetMessageBoxPresenter([](const MessageBoxRequest&) { return IDCANCEL; });
    SetMessageBoxInterceptor(&TheInterceptor());
    NotifyShellStart(u"SHInitExtraControls", 1);
    SetTerminalWaits({.idleNs = 1, .allNs = 2});
}

void ExpectEverySeamNormal()
{
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_NE(event, nullptr) << "events still fail";
    HANDLE thread = CreateThread(
        nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
    EXPECT_NE(thread, nullptr) << "threads still fail";
    // Waits up to 5000 ms for the empty thread to finish before closing its handle.
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(event);
    EXPECT_TRUE(CurrentModuleFaults().missingModules.empty());

    EXPECT_EQ(winsock::WinsockCallCounts().startup, 0u) << "the counts were not cleared";
    EXPECT_EQ(winsock::WinsockStartCount(), 0) << "Winsock is still started";
    WSADATA data{};
    // A fresh start must succeed with no startup error and record no version. WSACleanup then
    // undoes only this start.
    EXPECT_EQ(WSAStartup(0x0202, &data), 0);
    EXPECT_TRUE(winsock::WinsockCallArguments().startupVersions.empty()) << "Winsock still records";
    WSACleanup();

    {
        // The default air is shared with other test processes, which may hold its device's lock.
        const PrivateAir air;
        DWORD mode = 0;
        // A result of 0 shows that the radio mode fault is cleared.
        EXPECT_EQ(BthGetMode(&mode), 0);
    }
    EXPECT_EQ(sdp::RecordCreationFault(), S_OK);

    // SetEverySeam left the vibrator on, so it must be off after the reset. It must then switch
    // both ways again without being recorded.
    EXPECT_FALSE(VibratorIsOn());
    EXPECT_TRUE(SwitchVibrator(true)) << "the vibrator still fails";
    EXPECT_TRUE(SwitchVibrator(false));
    EXPECT_TRUE(VibratorSwitches().empty()) << "the vibrator still records";

    // The clock must no longer be the virtual one that SetEverySeam installed.
    EXPECT_NE(&CurrentClock(), &TheVirtualClock());
    const int before = TheInterceptor().boxes;
    // With no presenter or interceptor left, MessageBoxW answers IDOK and the interceptor's count
    // stays as it was.
    EXPECT_EQ(MessageBoxW(nullptr, u"normal", u"seams", MB_OK), IDOK) << "a presenter is still set";
    EXPECT_EQ(TheInterceptor().boxes, before) << "the interceptor is still set";
    EXPECT_TRUE(ShellStarts().empty());
    // Both fields must match a default-built TerminalWaits.
    EXPECT_EQ(CurrentTerminalWaits().idleNs, TerminalWaits{}.idleNs);
    EXPECT_EQ(CurrentTerminalWaits().allNs, TerminalWaits{}.allNs);
}

}  // namespace quorrin::test
