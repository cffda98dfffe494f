/*
 * Runs the handheld's main dialog as a modal dialog driven by scripted input and checks what each
 * action leaves behind. The evidence is the recorded states of ObservedDialog, message boxes, the
 * device's record files and its mode file on the private air, and the vibrator switches. Scripted
 * inputs run in order inside DoModal, and Snapshot inputs record a state at that point in the
 * script.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ObservedDialog.h"
#include "Quorrinhand/resource.h"
#include "platform/framework/Input.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelFaults.h"
#include "platform/kernel/KernelObject.h"
#include "platform/nled/VibratorFaults.h"
#include "platform/radio/BthUtil.h"
#include "platform/radio/RadioFaults.h"
#include "platform/testing/InputScript.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/RadioPeer.h"
#include "platform/testing/VibratorRecording.h"
#include "platform/testing/VirtualClock.h"

namespace {

using namespace quorrin::test;

using platform::Input;

// The handheld's address on the private air, which selects its device folder for records and mode.
constexpr ULONGLONG kHandheld = 0x00A1A1A1A1A1;
// The server is running when Start is disabled and Stop is enabled; both states expect an empty
// status line.
const DialogState kRunning{false, true, u""};
const DialogState kStopped{true, false, u""};

class HandheldDialog : public ::testing::Test {
protected:
    // The script feeds its inputs to the modal loop and lives until DoModal returns, so the last
    // input must end the dialog.
    INT_PTR Run(ObservedDialog& dialog, std::initializer_list<Input> inputs)
    {
        platform::testing::InputScript script(inputs);
        return dialog.DoModal();
    }

    std::size_t RecordCount() const { return Records().size(); }

    // The file names of the records on the air, in handle order.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> names;
        std::error_code error;
        // The error_code overload turns a missing records folder into an empty list instead of an
        // exception.
        for (const auto& record : std::filesystem::directory_iterator(air_.DevicePath(kHandheld) + "/records", error)) {
            names.push_back(record.path().filename().string());
        }
        // Sorted because directory iteration order is unspecified.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::optional<std::string> Mode() const
    {
        return platform::testing::ReadAirFile(air_.DevicePath(kHandheld) + "/mode");
    }

    // ObservedDialog handles this command by recording its buttons and status.
    static Input Snapshot() { return Input::SysCommand(SC_SNAPSHOT); }

    // The framework's application object that the dialog runs under.
    CWinApp app_;
    platform::testing::PrivateAir air_{kHandheld, "handheld"};
    platform::testing::MessageBoxRecorder boxes_;
    platform::testing::VibratorRecording switches_;
};

TEST_F(HandheldDialog, OpensWithTheServerRunningAndTheButtonsFollowStopAndStart)
{
    ObservedDialog dialog;
    const INT_PTR result = Run(dialog, {Input::Click(IDC_STOP), Snapshot(), Input::Resize(320, 240), Snapshot(),
                                        Input::Click(IDC_START), Snapshot(), Input::CaptionOk()});
    EXPECT_EQ(result, IDOK);
    // Four states: the one OnInitDialog records plus three Snapshot inputs; the resize between
    // Stop and Start leaves the state unchanged.
    EXPECT_EQ(dialog.states, (std::vector<DialogState>{kRunning, kStopped, kStopped, kRunning}));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(HandheldDialog, AFailedFirstStartIsShownBeforeTheDialogAndTheButtonsChangeAllTheSame)
{
    platform::radio::SetRadioFaults({.getModeError = 5});
    ObservedDialog dialog;
    Run(dialog, {Input::Click(IDC_STOP), Snapshot(), Input::Key(VK_ESCAPE)});
    // The box comes from the start at opening, before any scripted input runs.
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"BthGetMode failed, error code 5"});
    EXPECT_EQ(dialog.states, (std::vector<DialogState>{kRunning, kStopped}));
    // No record exists because the failure came before one was registered.
    EXPECT_EQ(RecordCount(), 0u);
}

// The first start registers its record and then fails; the next start forgets that record
// without deleting it, and its own stop deletes only its own.
TEST_F(HandheldDialog, ARecordThatAFailedStartRegisteredStaysRegistered)
{
    ObservedDialog dialog;
    // Only the first event creation fails, which is the start made as the dialog opens.
    platform::SetKernelFaults({.eventCreationFails = 1});
    Run(dialog, {Input::Click(IDC_STOP), Input::Click(IDC_START), Snapshot(), Input::CaptionOk()});
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"CreateEvent failed"});
    // The clicked Start succeeds, so the stop and start leave the buttons as running.
    EXPECT_EQ(dialog.states, (std::vector<DialogState>{kRunning, kRunning}));
    EXPECT_EQ(Records(), std::vector<std::string>{"00010000.sdp"}) << "the failed start's record, the first handle";
}

TEST_F(HandheldDialog, OkAndCloseStopTheServerBeforeTheEndButCancelAloneDoesNot)
{
    const struct {
        const char* name;
        Input end;
        INT_PTR result;
        std::size_t records;
        const char* mode;
    } ends[] = {
        {"OK in the caption", Input::CaptionOk(), IDOK, 0, "1"},
        {"close request", Input::Close(), IDCANCEL, 0, "1"},
        {"Esc", Input::Key(VK_ESCAPE), IDCANCEL, 1, "2"},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        // Sets the mode before each case, so Mode() shows only what that dialog's ending wrote.
        BthSetMode(BTH_CONNECTABLE);
        {
            ObservedDialog dialog;
            EXPECT_EQ(Run(dialog, {end.end}), end.result);
        }
        // OK and a close request leave no record and mode "1"; Esc leaves one record and mode "2".
        EXPECT_EQ(RecordCount(), end.records);
        EXPECT_EQ(Mode(), end.mode);
        EXPECT_TRUE(boxes_.Boxes().empty());
        // Removes the records Esc left, so the next case starts with none.
        for (const auto& record : std::filesystem::directory_iterator(air_.DevicePath(kHandheld) + "/records")) {
            std::filesystem::remove(record.path());
        }
    }
}

TEST_F(HandheldDialog, TestVibratorGivesOneSecondPulseWithTheServerStopped)
{
    // Under virtual time the one-second pulse takes no real time; the clock is cleared right after
    // the run.
    platform::testing::VirtualClock clock;
    platform::SetClock(&clock);
    ObservedDialog dialog;
    Run(dialog, {Input::Click(IDC_STOP), Input::Click(IDC_TEST_VIBRATOR), Input::CaptionOk()});
    platform::SetClock(nullptr);
    const auto switches = platform::VibratorSwitches();
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_TRUE(switches[0].on);
    EXPECT_FALSE(switches[1].on);
    // Only the interval between the two switches is checked, so it does not matter where the clock
    // started.
    EXPECT_EQ(switches[1].time - switches[0].time, std::chrono::milliseconds(1000));
}

}  // namespace
