/*
 * Drives the main dialog with scripted input and a fake handheld, and checks what reaches the
 * handheld, what is shown and where the focus goes. Each run greets the handheld with OK before
 * the dialog first shows, and sends END once as it closes. Enter, the default button and IDC_SEND
 * look up the typed barcode, send its pattern or NIL, then clear the field. Further tests cover
 * the About box, the minimised icon, the drag icon, focus and hidden reports.
 */
#include <gtest/gtest.h>

#include <set>

#include "Quorrindesk/IconPosition.h"
#include "Quorrindesk/resource.h"
#include "platform/testing/DialogViewRecorder.h"
#include "platform/testing/InputScript.h"
#include "platform/text/CodePage.h"
#include "tests/Quorrindesk/DeskTesting.h"

namespace {

using namespace quorrin::test;
using platform::Input;
using platform::testing::ControlIn;
using platform::winsock::WinsockCallCounts;

// MILK is the encoded name of the list entry for barcode 123, with its final P. OK, NIL and END
// are sent without a trailing P.
constexpr char OK[] = "LLLPLSL";
constexpr char NIL[] = "LSPSSPSLSS";
constexpr char END[] = "SPLSPLSS";
constexpr char MILK[] = "LLPSSPSLSSPLSLP";
const std::u16string CAPTION = u"Quorrin? - Bluetooth edition";
const std::u16string ABOUT_CAPTION = u"Info über Quorrindesk";

// Runs the program's main dialog, as the application does, on the given input.
class MainDialog : public DeskTest {
protected:
    // Sets m_pMainWnd for the run so that a close request to the main window reaches this dialog.
    // It is cleared afterwards because the dialog object ends with this function.
    INT_PTR Run(std::initializer_list<Input> inputs)
    {
        platform::testing::InputScript script(inputs);
        CQuorrindeskDlg dialog;
        AfxGetApp()->m_pMainWnd = &dialog;
        const INT_PTR result = dialog.DoModal();
        AfxGetApp()->m_pMainWnd = nullptr;
        return result;
    }

    // The recorder keeps a view for every display change, so filtering by caption separates the
    // main dialog from About boxes.
    std::vector<platform::DialogView> ViewsOf(const std::u16string& caption) const
    {
        std::vector<platform::DialogView> views;
        for (const auto& view : views_.Views()) {
            if (view.caption == caption) {
                views.push_back(view);
            }
        }
        return views;
    }

    // One About box is recorded as several views, so boxes are counted by distinct window handle,
    // not by view.
    std::size_t AboutBoxesShown() const
    {
        std::set<HWND> boxes;
        for (const auto& view : ViewsOf(ABOUT_CAPTION)) {
            boxes.insert(view.handle);
        }
        return boxes.size();
    }

    platform::testing::DialogViewRecorder views_;
};

class WithHandheld : public MainDialog {
protected:
    // A member, so the handheld is already listening at air_.Path() before any test in this
    // fixture runs the dialog.
    FakeHandheld handheld_{air_.Path()};
};

// Remembers how many patterns had gone out when the dialog was first shown.
class SendsAtFirstShow : public platform::DialogDisplay {
public:
    // Only the first show is kept. The send count taken at that moment tells how many patterns had
    // gone out before the dialog became visible.
    void ShowDialog(const platform::DialogView& view) override
    {
        if (!first_) {
            first_ = view;
            sends_ = WinsockCallCounts().send;
        }
    }
    void HideDialog(HWND) override {}

    std::optional<platform::DialogView> first_;
    std::size_t sends_ = 0;
};

TEST_F(WithHandheld, TheHandheldIsGreetedOnceBeforeTheDialogShowsWithTheFocusInTheField)
{
    auto display = std::make_shared<SendsAtFirstShow>();
    platform::SetDialogDisplay(display);
    EXPECT_EQ(Run({Input::EndOfInput()}), IDCANCEL);
    platform::SetDialogDisplay(nullptr);

    EXPECT_EQ(handheld_.WaitForPatterns(2), (std::vector<std::string>{OK, END}));
    // Exactly one send before the first show: the greeting, not yet the end pattern.
    EXPECT_EQ(display->sends_, 1u);
    ASSERT_TRUE(display->first_);
    const platform::DialogView& view = *display->first_;
    EXPECT_EQ(view.caption, CAPTION);
    ASSERT_NE(ControlIn(view, IDC_BARCODE), nullptr);
    EXPECT_TRUE(ControlIn(view, IDC_BARCODE)->focused) << "not the default button, the first tab stop";
    EXPECT_FALSE(ControlIn(view, IDOK)->focused);
    const HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(view.bigIcon, icon);
    EXPECT_EQ(view.smallIcon, icon);
    // The system menu is the platform's items, then a separator, then the About entry built from
    // IDS_ABOUTBOX.
    auto expectedMenu = CMenu::SystemItems();
    expectedMenu.push_back({true, 0, {}});
    expectedMenu.push_back({false, IDM_ABOUTBOX, u"&Info über Quorrindesk..."});
    ASSERT_EQ(view.systemMenu.size(), expectedMenu.size());
    for (std::size_t i = 0; i < expectedMenu.size(); ++i) {
        EXPECT_EQ(view.systemMenu[i].separator, expectedMenu[i].separator) << i;
        EXPECT_EQ(view.systemMenu[i].id, expectedMenu[i].id) << i;
        EXPECT_EQ(view.systemMenu[i].text, expectedMenu[i].text) << i;
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(WithHandheld, WithoutItsAboutTextTheSystemMenuKeepsOnlyThePlatformsItems)
{
    // Overrides IDS_ABOUTBOX with an empty German string, so neither the separator nor the About
    // entry is added.
    const platform::ResourceTable noAboutText{LANG_GERMAN_GERMANY, {}, {{IDS_ABOUTBOX, u""}}, {}, {}};
    platform::ResourceRegistration registration(noAboutText);
    Run({Input::EndOfInput()});
    const auto views = ViewsOf(CAPTION);
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(views.back().systemMenu.size(), CMenu::SystemItems().size());
}

TEST_F(WithHandheld, EnterAndTheButtonSendAndNeverCloseTheDialog)
{
    home_.Write("Milk$123\n");
    // Enter sends 123 as MILK and clears the field. 999 is not in the list, so the click sends
    // NIL. Enter on the empty field then sends NIL, and so does Enter after Tab has moved the
    // focus to the button.
    const INT_PTR result = Run({Input::Typed(u"123"), Input::Key(VK_RETURN), Input::Typed(u"999"), Input::Click(IDOK),
                                Input::Key(VK_RETURN), Input::Key(VK_TAB), Input::Key(VK_RETURN), Input::EndOfInput()});
    EXPECT_EQ(result, IDCANCEL) << "no send command ends the dialog with IDOK";
    EXPECT_EQ(handheld_.WaitForPatterns(6), (std::vector<std::string>{OK, MILK, NIL, NIL, NIL, END}));
    const auto views = ViewsOf(CAPTION);
    ASSERT_FALSE(views.empty());
    EXPECT_EQ(ControlIn(views.back(), IDC_BARCODE)->text, u"");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(WithHandheld, TypingSendsNothingUntilEnter)
{
    home_.Write("Milk$123\n");
    // Backspace leaves "12" in the field. Nothing is looked up until Enter.
    Run({Input::Typed(u"1"), Input::Typed(u"23"), Input::Key(VK_BACK), Input::EndOfInput()});
    EXPECT_EQ(handheld_.Patterns(), (std::vector<std::string>{OK, END}));
    EXPECT_EQ(ControlIn(ViewsOf(CAPTION).back(), IDC_BARCODE)->text, u"12");
}

TEST_F(WithHandheld, WithoutTheListEnterSendsNothingAndKeepsTheBarcode)
{
    Run({Input::Typed(u"123"), Input::Key(VK_RETURN), Input::EndOfInput()});
    EXPECT_EQ(handheld_.Patterns(), (std::vector<std::string>{OK, END}));
    // A missing list file is reported in a box even with the error switch off, and the typed
    // barcode stays in the field.
    EXPECT_EQ(boxes_.Texts(),
              std::vector<std::u16string>{u"File " + platform::FromUtf8(home_.ListPath()) + u" was not found"});
    EXPECT_EQ(ControlIn(ViewsOf(CAPTION).back(), IDC_BARCODE)->text, u"123");
}

struct CloseCase {
    const char* how;
    Input input;
};

TEST_F(WithHandheld, EveryWayOfClosingSendsEndOnce)
{
    const CloseCase cases[] = {
        {"Esc", Input::Key(VK_ESCAPE)},
        {"the close box", Input::SysCommand(SC_CLOSE)},
        {"a close request", Input::Close()},
        {"a close request to the main window", Input::CloseMainWindow()},
        {"the end of the input", Input::EndOfInput()},
    };
    // The handheld keeps everything it received across runs, so the expected list grows by OK and
    // END for each way of closing.
    std::vector<std::string> expected;
    for (const CloseCase& c : cases) {
        EXPECT_EQ(Run({c.input}), IDCANCEL) << c.how;
        expected.insert(expected.end(), {OK, END});
        EXPECT_EQ(handheld_.WaitForPatterns(expected.size()), expected) << c.how;
    }
    EXPECT_EQ(handheld_.Patterns(), expected);
}

TEST_F(WithHandheld, F1StartsTheHelpAndSendsNothing)
{
    Run({Input::Key(VK_F1), Input::EndOfInput()});
    EXPECT_EQ(handheld_.Patterns(), (std::vector<std::string>{OK, END}));
    ASSERT_EQ(boxes_.Boxes().size(), 1u) << "the framework's help";
}

TEST_F(MainDialog, WithoutAHandheldTheDialogEndsUnseenAndSendsNothing)
{
    // With nothing listening, the dialog ends before it is shown and no socket is made. With the
    // error switch off, the failure shows no box.
    EXPECT_EQ(Run({Input::Typed(u"123"), Input::Key(VK_RETURN)}), IDCANCEL);
    EXPECT_TRUE(views_.Views().empty());
    EXPECT_TRUE(boxes_.Boxes().empty()) << "the error switch is off";
    const auto calls = WinsockCallCounts();
    EXPECT_EQ(calls.socket, 0u);
    EXPECT_EQ(calls.connect, 0u);
}

TEST_F(WithHandheld, SystemCommands0x10To0x1FOpenTheAboutBox)
{
    // 0x0010 to 0x001F each open the About box, while 0x000F, 0x0020 and 0x0110 in the next test
    // do not. So only the low four bits of the command are ignored in the match.
    for (UINT command = 0x0010; command <= 0x001F; ++command) {
        const std::size_t before = AboutBoxesShown();
        Run({Input::SysCommand(command), Input::Click(IDOK), Input::EndOfInput()});
        EXPECT_EQ(AboutBoxesShown(), before + 1) << std::hex << command;
    }
    const auto about = ViewsOf(ABOUT_CAPTION);
    ASSERT_FALSE(about.empty());
    EXPECT_EQ(about.front().controls.size(), 4u);
    // 16 runs, each sending OK and END, give 32 patterns.
    EXPECT_EQ(handheld_.WaitForPatterns(32).size(), 32u) << "each run sent OK and END, nothing else";
}

TEST_F(WithHandheld, OtherSystemCommandsGoToTheDefaultProcessing)
{
    Run({Input::SysCommand(0x000F), Input::SysCommand(0x0020), Input::SysCommand(0x0110), Input::SysCommand(SC_MOVE),
         Input::SysCommand(SC_MINIMIZE), Input::SysCommand(SC_RESTORE), Input::EndOfInput()});
    EXPECT_EQ(AboutBoxesShown(), 0u);
    EXPECT_EQ(handheld_.Patterns(), (std::vector<std::string>{OK, END}));
}

TEST_F(WithHandheld, AfterTheAboutBoxTheFocusIsBackInTheField)
{
    // Tab moves the focus to the button before the About box opens, and Esc then closes only the
    // About box.
    Run({Input::Key(VK_TAB), Input::SysCommand(IDM_ABOUTBOX), Input::Key(VK_ESCAPE), Input::EndOfInput()});
    const auto views = ViewsOf(CAPTION);
    ASSERT_FALSE(views.empty());
    EXPECT_TRUE(std::any_of(views.begin(), views.end(), [](const auto& view) {
        return ControlIn(view, IDOK)->focused;
    })) << "Tab moved the focus to the button";
    // After the About box the focus goes to the barcode field, not back to the button that held it
    // before.
    EXPECT_TRUE(ControlIn(views.back(), IDC_BARCODE)->focused);
    EXPECT_EQ(AboutBoxesShown(), 1u);
    EXPECT_EQ(handheld_.Patterns(), (std::vector<std::string>{OK, END})) << "Esc closed only the About box";
}

TEST_F(WithHandheld, TheMinimisedDialogDrawsItsIconCentredInItsEmptyClientArea)
{
    Run({Input::SysCommand(SC_MINIMIZE), Input::SysCommand(SC_RESTORE), Input::EndOfInput()});
    const auto views = ViewsOf(CAPTION);
    const auto minimised = std::find_if(views.begin(), views.end(), [](const auto& view) { return view.iconic; });
    ASSERT_NE(minimised, views.end());
    const auto drawn = std::find_if(minimised, views.end(), [](const auto& view) { return !view.painted.empty(); });
    ASSERT_NE(drawn, views.end());
    ASSERT_EQ(drawn->painted.size(), 1u);
    // -15 is the offset CenteredIconOffset gives for a client extent of 0 or 1 with a 32-pixel
    // icon, as the IconPosition cases show.
    EXPECT_EQ(drawn->painted[0].x, -15);
    EXPECT_EQ(drawn->painted[0].y, -15);
    EXPECT_EQ(drawn->painted[0].icon, AfxGetApp()->LoadIcon(IDR_MAINFRAME));
    ASSERT_FALSE(views.back().iconic);
    EXPECT_TRUE(views.back().painted.empty()) << "restored, the dialog does not draw the icon";
}

struct OffsetCase {
    int client;
    int offset;
};

TEST(IconPosition, IsCentredAndTruncatedTowardZero)
{
    // The cases fit (client - 32 + 1) / 2 with division truncated toward zero. Client 0 gives -31
    // / 2 = -15 rather than -16, client 33 gives 2 / 2 = 1, and client 100 gives 69 / 2 = 34.
    const OffsetCase cases[] = {{0, -15}, {1, -15}, {31, 0}, {32, 0}, {33, 1}, {34, 1}, {35, 2}, {100, 34}};
    for (const OffsetCase& c : cases) {
        EXPECT_EQ(quorrindesk::CenteredIconOffset(c.client, 32), c.offset) << c.client;
    }
}

TEST_F(DeskTest, TheDragIconIsTheApplicationIcon)
{
    const HICON icon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    // WM_QUERYDRAGICON must return the same handle LoadIcon gives for IDR_MAINFRAME.
    RunInDialog(
        [&](OpenDialog& dialog) { EXPECT_EQ(reinterpret_cast<HICON>(dialog.SendMessage(WM_QUERYDRAGICON)), icon); });
}

TEST_F(DeskTest, FocusThatReachesTheDialogGoesToTheField)
{
    RunInDialog([](OpenDialog& dialog) {
        dialog.GetDlgItem(IDOK)->SetFocus();
        EXPECT_EQ(dialog.FocusedControl(), IDOK);
        // Focus given to the dialog window itself is passed on to the barcode field, not to the
        // button that had it.
        dialog.SetFocus();
        EXPECT_EQ(dialog.FocusedControl(), IDC_BARCODE);
    });
}

TEST_F(DeskTest, TheOtherSendCommandsSendWithoutEndingTheDialog)
{
    FakeHandheld handheld(air_.Path());
    home_.Write("Milk$123\n");
    RunInStartedDialog([](OpenDialog& dialog) {
        dialog.SetDlgItemTextW(IDC_BARCODE, u"123");
        // OnOK sends and clears the field instead of ending the dialog.
        dialog.OnOK();
        EXPECT_FALSE(dialog.Ended());
        EXPECT_EQ(dialog.FieldText(), u"");
        dialog.SetDlgItemTextW(IDC_BARCODE, u"123");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SEND, BN_CLICKED));
        EXPECT_FALSE(dialog.Ended());
        // EN_CHANGE alone sends nothing, so the handheld holds only the greeting and two MILK
        // patterns.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BARCODE, EN_CHANGE));
    });
    EXPECT_EQ(handheld.Patterns(), (std::vector<std::string>{OK, MILK, MILK}));
}

TEST_F(WithHandheld, ReportsAreNotShownWithoutTheErrorSwitch)
{
    RunInStartedDialog([&](OpenDialog& dialog) {
        // Without the error switch, both errors and warnings are dropped and no box appears.
        dialog.ReportError(u"hidden");
        dialog.ReportWarning(u"hidden");
    });
    EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
