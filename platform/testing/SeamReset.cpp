/*
 * Returns every test seam to its default by calling each area's setter or reset in turn: fault
 * sets are replaced by default-constructed ones, Winsock and vibrator recording is switched off
 * before their own resets, and the clock, message box interceptor and presenter are cleared with
 * null.
 */
#include "platform/testing/SeamReset.h"

#include "platform/framework/MessageBoxInterceptor.h"
#include "platform/framework/MessageBoxPresenter.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelFaults.h"
#include "platform/modules/ModuleFaults.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/radio/RadioFaults.h"
#include "platform/sdp/SdpFaults.h"
#include "platform/testing/ShellStartRecorder.h"
#include "platform/ui/TerminalWaits.h"
#include "platform/winsock/WinsockFaults.h"

namespace platform::testing {

void ResetEverySeam()
{
    SetKernelFaults({});
    SetModuleFaults({});
    winsock::RecordWinsockCalls(false);
    winsock::ResetWinsock();
    radio::ResetRadioFaults();
    sdp::SetSdpFaults({});
    RecordVibratorSwitches(false);
    ResetVibrator();
    SetClock(nullptr);
    SetMessageBoxInterceptor(nullptr);
    SetMessageBoxPresenter(nullptr);
    ResetShellStarts();
    SetTerminalWaits({});
}

}  // namespace platform::testing
