/*
 * Tests the desktop dialog's pattern sending against a fake handheld on a private air. Each test
 * fills in the dialog's server address, error switch and pattern inside an open dialog and calls
 * SendPattern. It then checks what the handheld received, the message boxes recorded and the
 * Winsock call counts. Faults are injected by installing a changed Winsock world before a send.
 * Counts build up over every send in a test, so a looping test resets Winsock and starts it at 1.1
 * again before each case.
 */
#include <gtest/gtest.h>

#include "platform/text/WideText.h"
#include "tests/deskapp/DeskTesting.h"

namespace {

using namespace quorrindesk::test;
using platform::testing::WinsockCallCounts;
using platform::testing::WinsockStartCount;

const std::u16string CONNECT_FAILED = u"Connect failed - Please start the bluetooth server on your mobile phone";

class PatternSender : public DeskTest {
protected:
    // Sends the pattern from an open dialog that knows the handheld's address.
    void Send(const std::string& pattern, BOOL showErrors = FALSE)
    {
        // RunInDialog returns only after DoModal ends, so the body runs before Send returns and
        // the references it captures stay valid; m_hWnd is set because the body runs from
        // OnInitDialog.
        RunInDialog([&](OpenDialog& dialog) {
            dialog.m_serverAddr = ServiceAddress(HANDHELD_ADDRESS, HANDHELD_CHANNEL);
            dialog.m_bShowErrors = showErrors;
            // StringCchCopyA writes at most PATTERN_BUFFER_SIZE - 1 characters and always
            // terminates the buffer.
            StringCchCopyA(dialog.m_szPattern, PATTERN_BUFFER_SIZE, pattern.c_str());
            dialog.SendPattern();
            // The buffer is read back after the send because the send may rewrite it, as it does
            // for an empty pattern.
            patternAfter_ = dialog.m_szPattern;
            owner_ = dialog.m_hWnd;
        });
    }

    // Starts from a default world, lets the caller change one fault, and installs it; every field
    // the change leaves alone keeps its default.
    void SetWorld(void (*change)(platform::testing::WinsockWorld&))
    {
        platform::testing::WinsockWorld world;
        change(world);
        platform::testing::SetWinsockWorld(world);
    }

    // Members are built after the DeskTest base, so the handheld joins an air that already exists.
    FakeHandheld handheld_{air_.Path()};
    std::string patternAfter_;
    HWND owner_ = nullptr;
};

// Four sends give five WSAStartup calls, the fixture's at 1.1 and one at 2.2 per send; the start
// count stays at 1 because each send cleans up its own start.
TEST_F(PatternSender, EachPatternTravelsWholeInOneSendWithoutItsZero)
{
    // The 255-symbol pattern checks that a long pattern still arrives in a single send.
    const std::string patterns[] = {"LLLPLSL", "S", std::string(255, 'L'), "SPLSPLSS"};
    for (const std::string& pattern : patterns) {
        Send(pattern);
    }
    const auto received = handheld_.WaitForPatterns(std::size(patterns));
    ASSERT_EQ(received.size(), std::size(patterns));
    for (std::size_t i = 0; i < received.size(); ++i) {
        EXPECT_EQ(received[i], patterns[i]) << "exactly the symbols, no zero byte";
    }
    const auto calls = WinsockCallCounts();
    EXPECT_EQ(calls.send, std::size(patterns)) << "one send a pattern";
    EXPECT_EQ(calls.connect, std::size(patterns));
    EXPECT_EQ(calls.closesocket, std::size(patterns));
    EXPECT_EQ(WinsockStartCount(), 1) << "the program's own start, and every send's start cleaned up";
    EXPECT_EQ(platform::testing::WinsockCallArguments().startupVersions,
              (std::vector<WORD>{MAKEWORD(1, 1), MAKEWORD(2, 2), MAKEWORD(2, 2), MAKEWORD(2, 2), MAKEWORD(2, 2)}))
        << "the program's start, then each send's own";
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PatternSender, AnEmptyPatternSendsNilAndKeepsIt)
{
    Send("");
    // An empty pattern is replaced by "LSPSSPSLSS" before sending, and the dialog's buffer keeps
    // the replacement.
    EXPECT_EQ(handheld_.WaitForPatterns(1), std::vector<std::string>{"LSPSSPSLSS"});
    EXPECT_EQ(patternAfter_, "LSPSSPSLSS");
}

TEST_F(PatternSender, AFailedConnectIsShownOnlyWithTheErrorSwitch)
{
    // With no listener both connects fail, so send is never called; both sockets are still closed
    // and both starts cleaned up, but only the second send, with the switch on, shows a box.
    handheld_.StopListening();
    Send("LLLPLSL", FALSE);
    EXPECT_TRUE(boxes_.Boxes().empty());
    Send("LLLPLSL", TRUE);
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, CONNECT_FAILED);
    EXPECT_EQ(shown[0].caption, platform::ProgramName());
    EXPECT_EQ(shown[0].type, MB_OK);
    // owner_ holds the window of the last dialog, which is the one that showed the box.
    EXPECT_EQ(shown[0].owner, owner_);
    const auto calls = WinsockCallCounts();
    EXPECT_EQ(calls.send, 0u);
    EXPECT_EQ(calls.closesocket, 2u);
    EXPECT_EQ(calls.cleanup, 2u);
    EXPECT_EQ(WinsockStartCount(), 1);
}

TEST_F(PatternSender, AFailedSendShowsNothing)
{
    // The connect succeeds and send fails with a reset; no box is shown even with the switch on,
    // and the one socket is still closed.
    SetWorld([](auto& world) { world.sendError = WSAECONNRESET; });
    Send("LLLPLSL", TRUE);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(WinsockCallCounts().closesocket, 1u);
    EXPECT_EQ(WinsockStartCount(), 1);
}

struct EarlyFailureCase {
    const char* name;
    void (*change)(platform::testing::WinsockWorld&);
    std::u16string text;
    std::size_t sockets;   // socket calls of the two sends
    std::size_t cleanups;  // the sends' own clean-ups: none for a start that failed
};

// A failure before the connect is shown with or without the error switch, and only what was
// started or made is given back.
TEST_F(PatternSender, AFailureBeforeTheConnectIsAlwaysShownAndOnlyWhatWasMadeIsGivenBack)
{
    // "start": WSAStartup fails, so no socket is made and there is nothing to clean up. "socket":
    // each of the two sends starts Winsock and calls socket once, giving 2 socket calls and 2
    // clean-ups but no closesocket.
    const EarlyFailureCase cases[] = {
        {"start", [](auto& world) { world.startupError = WSASYSNOTREADY; }, u"WSAStartup failed", 0, 0},
        {"socket", [](auto& world) { world.socketError = WSAEMFILE; }, u"socket failed", 2, 2},
    };
    for (const EarlyFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from reset counts and a fresh 1.1 start, as the fixture gives, so the
        // second case is not affected by the counts of the first.
        platform::testing::ResetWinsock();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
        boxes_.Clear();
        SetWorld(c.change);
        Send("LLLPLSL", FALSE);
        Send("LLLPLSL", TRUE);
        EXPECT_EQ(boxes_.Texts(), (std::vector<std::u16string>{c.text, c.text}));
        for (const auto& box : boxes_.Boxes()) {
            EXPECT_EQ(box.caption, platform::ProgramName());
        }
        ASSERT_FALSE(boxes_.Boxes().empty());
        EXPECT_EQ(boxes_.Boxes().back().owner, owner_) << "the dialog of the last send";
        const auto calls = WinsockCallCounts();
        EXPECT_EQ(calls.socket, c.sockets);
        EXPECT_EQ(calls.connect, 0u);
        EXPECT_EQ(calls.closesocket, 0u);
        EXPECT_EQ(calls.cleanup, c.cleanups);
        EXPECT_EQ(WinsockStartCount(), 1);
    }
}

}  // namespace
