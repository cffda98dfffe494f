// The handheld program's start, with its application object linked in as in the program.
#include <gtest/gtest.h>

#include "Quorrinhand/QuorrinhandApp.h"
#include "platform/framework/Input.h"
#include "platform/radio/RadioFaults.h"
#include "platform/testing/InputScript.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/testing/PrivateAir.h"
#include "platform/testing/ShellStartRecorder.h"
#include "platform/winsock/WinsockFaults.h"

namespace {

// Each test gets a private air holding only the handheld device, and a recorder that catches
// message boxes instead of showing them.
class HandheldStart : public ::testing::Test {
protected:
    platform::testing::PrivateAir air_{0x00A1A1A1A1A1, "handheld"};
    platform::testing::MessageBoxRecorder boxes_;
};

TEST_F(HandheldStart, ASocketLayerThatDoesNotStartEndsTheProgramBeforeAnyDialog)
{
    const struct {
        const char* name;
        platform::winsock::WinsockFaults faults;
    } cases[] = {{"start fails", {.startupError = 10091}}, {"only version 1.0", {.offeredVersion = 0x0001}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes_.Clear();
        platform::winsock::SetWinsockFaults(c.faults);
        // FALSE from InitInstance ends the program; here it does so before any dialog is created.
        EXPECT_FALSE(theApp.InitInstance());
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        const auto box = boxes_.Boxes().front();
        EXPECT_EQ(box.text, u"Fehler beim Initialisieren der Windows-Sockets.");
        EXPECT_EQ(box.caption, platform::ProgramName());
        // The box has no owner because no window exists yet when it is shown.
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
        // The failed start is not counted as started, and the radio mode is never queried, so
        // nothing after the socket start runs.
        EXPECT_EQ(platform::winsock::WinsockStartCount(), 0);
        EXPECT_EQ(platform::radio::RadioCallCounts().getMode, 0u);
    }
}

TEST_F(HandheldStart, TheDialogRunsAndTheProgramEndsWhenItCloses)
{
    // The script closes the dialog through its caption OK as soon as the modal loop reads input.
    platform::testing::InputScript script{platform::Input::CaptionOk()};
    // FALSE here too: once the dialog has run and closed, the program ends rather than entering a
    // message loop.
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(platform::radio::RadioCallCounts().setMode, 2u);
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 1);  // the framework's own start stays
    ASSERT_NE(theApp.m_pszRegistryKey, nullptr);
    EXPECT_EQ(std::u16string(theApp.m_pszRegistryKey), u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");
    // Exactly one shell call is made during the whole start.
    const auto starts = platform::testing::ShellStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].call, u"SHInitExtraControls");
}

}  // namespace
