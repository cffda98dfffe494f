#include <gtest/gtest.h>

#include "Quorrindesk/resource.h"
#include "tests/Quorrindesk/DeskTesting.h"

namespace {

using namespace quorrin::test;
using platform::winsock::WinsockCallCounts;
using platform::winsock::WinsockStartCount;

constexpr char OK[] = "LLLPLSL";
constexpr char NIL[] = "LSPSSPSLSS";

class PatternSender : public DeskTest {
protected:
    // Sends the pattern of every barcode from a dialog that has started as the program starts
    // it, after the greeting: the lookup makes the pattern, the sender sends it.
    void Send(const std::vector<std::u16string>& barcodes)
    {
        RunInStartedDialog([&](OpenDialog& dialog) {
            for (const std::u16string& barcode : barcodes) {
                dialog.SetDlgItemTextW(IDC_BARCODE, barcode.c_str());
                dialog.LookupBarcode();
                dialog.SendPattern();
            }
            owner_ = dialog.m_hWnd;
        });
    }

    FakeHandheld handheld_{air_.Path()};
    HWND owner_ = nullptr;
};

TEST_F(PatternSender, EachPatternTravelsWholeInOneSendWithoutItsZero)
{
    // One symbol, the most the encoder writes (51 letters of five symbols) and a plain word.
    home_.Write(" $1\n" + std::string(51, 'B') + "$2\nMilk$3\n");
    std::string longest;
    for (int i = 0; i < 51; ++i) {
        longest += "LSSSP";
    }
    const std::string patterns[] = {OK, "W", longest, "LLPSSPSLSSPLSLP"};
    Send({u"1", u"2", u"3"});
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
    EXPECT_EQ(platform::winsock::WinsockCallArguments().startupVersions,
              (std::vector<WORD>{MAKEWORD(1, 1), MAKEWORD(2, 2), MAKEWORD(2, 2), MAKEWORD(2, 2), MAKEWORD(2, 2)}))
        << "the program's start, then each send's own";
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(PatternSender, AnEmptyPatternSendsNil)
{
    home_.Write("Milk$123\n");
    Send({u"999"});
    EXPECT_EQ(handheld_.WaitForPatterns(2), (std::vector<std::string>{OK, NIL}));
}

TEST_F(PatternSender, AFailedConnectShowsNothingWithoutTheErrorSwitch)
{
    home_.Write("Milk$123\n");
    handheld_.StopListening();
    Send({u"123"});
    EXPECT_TRUE(boxes_.Boxes().empty());
    const auto calls = WinsockCallCounts();
    EXPECT_EQ(calls.connect, 2u) << "the greeting and the pattern";
    EXPECT_EQ(calls.send, 0u);
    EXPECT_EQ(calls.closesocket, 2u);
    EXPECT_EQ(calls.cleanup, 2u);
    EXPECT_EQ(WinsockStartCount(), 1);
}

struct EarlyFailureCase {
    const char* name;
    platform::winsock::WinsockFaults faults;
    std::u16string text;
    std::size_t sockets;   // socket calls of the greeting and the pattern
    std::size_t cleanups;  // the sends' own clean-ups: none for a start that failed
};

// A failure before the connect is shown without the error switch too, and only what was
// started or made is given back.
TEST_F(PatternSender, AFailureBeforeTheConnectIsAlwaysShownAndOnlyWhatWasMadeIsGivenBack)
{
    const EarlyFailureCase cases[] = {
        {"start", {.startupError = WSASYSNOTREADY}, u"WSAStartup failed", 0, 0},
        {"socket", {.socketError = WSAEMFILE}, u"socket failed", 2, 2},
    };
    home_.Write("Milk$123\n");
    for (const EarlyFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::winsock::ResetWinsock();
        WSADATA data;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
        boxes_.Clear();
        platform::winsock::SetWinsockFaults(c.faults);
        Send({u"123"});
        EXPECT_EQ(boxes_.Texts(), (std::vector<std::u16string>{c.text, c.text}));
        for (const auto& box : boxes_.Boxes()) {
            EXPECT_EQ(box.caption, platform::ProgramName());
        }
        ASSERT_FALSE(boxes_.Boxes().empty());
        EXPECT_EQ(boxes_.Boxes().back().owner, owner_);
        const auto calls = WinsockCallCounts();
        EXPECT_EQ(calls.socket, c.sockets);
        EXPECT_EQ(calls.connect, 0u);
        EXPECT_EQ(calls.closesocket, 0u);
        EXPECT_EQ(calls.cleanup, c.cleanups);
        EXPECT_EQ(WinsockStartCount(), 1);
    }
}

}  // namespace
