// The dialog of a program whose command line holds the error switch: this test program's own
// name ends in "-showerrors", and the dialog reads the switch from it as the program does.
#include <gtest/gtest.h>

#include "Quorrindesk/ErrorSwitch.h"
#include "Quorrindesk/resource.h"
#include "platform/shell/CommandLine.h"
#include "platform/text/CodePage.h"
#include "tests/Quorrindesk/DeskTesting.h"

namespace {

using namespace quorrin::test;
using platform::winsock::WinsockCallCounts;
using platform::winsock::WinsockStartCount;

const std::u16string CONNECT_FAILED = u"Connect failed - Please start the bluetooth server on your mobile phone";

class WithTheErrorSwitch : public DeskTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(quorrindesk::HasErrorSwitch(GetCommandLineW()), TRUE) << "this program's name holds the switch";
    }

    void ExpectShownByTheDialog(const std::u16string& caption)
    {
        for (const auto& box : boxes_.Boxes()) {
            EXPECT_EQ(box.caption, caption);
            EXPECT_EQ(box.type, MB_OK);
            EXPECT_EQ(box.owner, owner_);
        }
    }

    FakeHandheld handheld_{air_.Path()};
    HWND owner_ = nullptr;
};

TEST_F(WithTheErrorSwitch, AFailedConnectIsShown)
{
    handheld_.StopListening();
    RunInStartedDialog([&](OpenDialog& dialog) {
        dialog.SendPattern();
        owner_ = dialog.m_hWnd;
    });
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::u16string>{CONNECT_FAILED, CONNECT_FAILED}))
        << "the greeting's and the pattern's";
    ExpectShownByTheDialog(platform::ProgramName());
    const auto calls = WinsockCallCounts();
    EXPECT_EQ(calls.send, 0u);
    EXPECT_EQ(calls.closesocket, 2u);
    EXPECT_EQ(calls.cleanup, 2u);
    EXPECT_EQ(WinsockStartCount(), 1);
}

TEST_F(WithTheErrorSwitch, AFailedSendShowsNothing)
{
    platform::winsock::SetWinsockFaults({.sendError = WSAECONNRESET});
    RunInStartedDialog([](OpenDialog&) {});
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(WinsockCallCounts().closesocket, 1u);
    EXPECT_EQ(WinsockStartCount(), 1);
}

TEST_F(WithTheErrorSwitch, AFailureBeforeTheConnectIsShownAsWithoutIt)
{
    const std::pair<platform::winsock::WinsockFaults, std::u16string> cases[] = {
        {{.startupError = WSASYSNOTREADY}, u"WSAStartup failed"},
        {{.socketError = WSAEMFILE}, u"socket failed"},
    };
    for (const auto& [faults, text] : cases) {
        SCOPED_TRACE(platform::ToUtf8(text));
        boxes_.Clear();
        platform::winsock::SetWinsockFaults(faults);
        RunInStartedDialog([&](OpenDialog& dialog) { owner_ = dialog.m_hWnd; });
        EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{text}) << "the greeting's";
        ExpectShownByTheDialog(platform::ProgramName());
        EXPECT_EQ(WinsockCallCounts().connect, 0u);
    }
}

TEST_F(WithTheErrorSwitch, AMissingListIsReportedAsWithoutIt)
{
    RunInStartedDialog([&](OpenDialog& dialog) {
        dialog.SetDlgItemTextW(IDC_BARCODE, u"123");
        EXPECT_EQ(dialog.LookupBarcode(), FALSE);
        EXPECT_EQ(dialog.FieldText(), u"123");
        owner_ = dialog.m_hWnd;
    });
    EXPECT_EQ(boxes_.Texts(),
              std::vector<std::u16string>{u"File " + platform::FromUtf8(home_.ListPath()) + u" was not found"});
    ExpectShownByTheDialog(platform::ProgramName());
}

TEST_F(WithTheErrorSwitch, ReportsAreShownUnderTheirKind)
{
    RunInStartedDialog([&](OpenDialog& dialog) {
        dialog.ReportError(u"one\ntwo");
        owner_ = dialog.m_hWnd;
    });
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"one\ntwo"});
    ExpectShownByTheDialog(u"Error");
    boxes_.Clear();
    RunInStartedDialog([&](OpenDialog& dialog) {
        dialog.ReportWarning(u"three");
        owner_ = dialog.m_hWnd;
    });
    EXPECT_EQ(boxes_.Texts(), std::vector<std::u16string>{u"three"});
    ExpectShownByTheDialog(u"Warning");
}

}  // namespace
