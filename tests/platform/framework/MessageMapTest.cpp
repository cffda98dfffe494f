/*
 * Tests the message maps of platform/framework and the ways a modal dialog ends. DerivedDialog
 * repeats entries of BaseDialog's map to show that the first matching entry wins and that the base
 * map is searched last. HelpApp and HelpDialog put ID_HELP in the application's map or the
 * dialog's map. Other tests end a TestDialog in each supported way and check DoModal's result and
 * the last recorded events, including dialogs that cannot be created. The F1 tests also check,
 * through DialogViewRecorder, whether every recorded view marks help as offered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/framework/AfxWin.h"
#include "platform/testing/DialogViewRecorder.h"
#include "platform/testing/InputScript.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "tests/platform/framework/TestDialog.h"

namespace {

using namespace quorrin::test;

using platform::Input;
using platform::testing::InputScript;
using Events = std::vector<std::string>;

// Records each handler it reaches into events, which the tests compare after DoModal returns.
class BaseDialog : public CDialog {
public:
    BaseDialog() : CDialog(IDD_MAIN) {}
    Events events;

protected:
    void OnOK() override
    {
        // The event is recorded before the base OnOK ends the dialog.
        events.push_back("OnOK");
        CDialog::OnOK();
    }
    afx_msg void OnClose()
    {
        events.push_back("base WM_CLOSE");
        CDialog::OnClose();
    }
    // Reached only when no entry of a derived map takes IDC_START first.
    afx_msg void OnBaseStart() { events.push_back("base Start"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseDialog, CDialog)
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_START, &BaseDialog::OnBaseStart)
END_MESSAGE_MAP()

class DerivedDialog : public BaseDialog {
protected:
    afx_msg void OnFirst() { events.push_back("first Start"); }
    afx_msg void OnSecond() { events.push_back("second Start"); }
    afx_msg void OnBnClickedOk() { events.push_back("IDOK entry"); }

    DECLARE_MESSAGE_MAP()
};

// IDC_START has two entries here, and the first one, OnFirst, wins. OnSecond never runs, and
// BaseDialog's OnBaseStart is shadowed. The IDOK entry takes Enter, so the virtual OnOK and the
// end of the dialog are never reached.
BEGIN_MESSAGE_MAP(DerivedDialog, BaseDialog)
    ON_BN_CLICKED(IDC_START, &DerivedDialog::OnFirst)
    ON_COMMAND(IDC_START, &DerivedDialog::OnSecond)
    ON_BN_CLICKED(IDOK, &DerivedDialog::OnBnClickedOk)
END_MESSAGE_MAP()

class HelpApp : public CWinApp {
    DECLARE_MESSAGE_MAP()
};

// Routes ID_HELP to CWinApp::OnHelp, which the help test expects to show one message box.
BEGIN_MESSAGE_MAP(HelpApp, CWinApp)
    ON_COMMAND(ID_HELP, &CWinApp::OnHelp)
END_MESSAGE_MAP()

class HelpDialog : public TestDialog {
protected:
    afx_msg void OnHelpCommand() { events.push_back("help"); }

    DECLARE_MESSAGE_MAP()
};

// Puts ID_HELP in the dialog's own map instead of the application's.
BEGIN_MESSAGE_MAP(HelpDialog, TestDialog)
    ON_COMMAND(ID_HELP, &HelpDialog::OnHelpCommand)
END_MESSAGE_MAP()

// Every view of the dialog says whether F1 does something there.
bool EveryViewOffersHelp(const platform::testing::DialogViewRecorder& views, bool help)
{
    const auto shown = views.Views();
    // An empty recording gives false, so the check cannot pass through all_of over no views.
    return !shown.empty() &&
           std::all_of(shown.begin(), shown.end(), [&](const auto& view) { return view.help == help; });
}

class MessageMaps : public ::testing::Test {
protected:
    platform::ResourceRegistration resources_{TestResources()};
};

TEST_F(MessageMaps, TheFirstMatchingEntryWinsAndTheBaseMapComesLast)
{
    // The Close input is needed because the IDOK entry does not end the dialog. WM_CLOSE finds no
    // derived entry, falls through to the base map, and ends the dialog with IDCANCEL.
    InputScript input({Input::Click(IDC_START), Input::Key(VK_RETURN), Input::Close()});
    DerivedDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // IDOK met the derived entry before the base's OnOK; WM_CLOSE was found in the base map.
    EXPECT_EQ(dialog.events, (Events{"first Start", "IDOK entry", "base WM_CLOSE"}));
}

TEST_F(MessageMaps, WithoutAnEntryOfItsOwnIdokReachesTheVirtualOnOk)
{
    // BaseDialog's map has no IDOK entry, so Enter reaches the virtual OnOK, which records the
    // event and ends the dialog with IDOK.
    InputScript input({Input::Click(IDC_START), Input::Key(VK_RETURN)});
    BaseDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.events, (Events{"base Start", "OnOK"}));
}

TEST_F(MessageMaps, OnOkSavesTheDataBeforeItEndsTheDialog)
{
    InputScript input({Input::Key(VK_RETURN)});
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // DDX load comes before OnInitDialog, and DDX save comes after OnOK but before DoModal returns
    // IDOK.
    EXPECT_EQ(dialog.events, (Events{"OnCreate without controls", "DDX load", "OnInitDialog", "OnOK", "DDX save"}));
}

struct EndCase {
    const char* name;
    UINT templateId;
    std::vector<Input> input;
    INT_PTR result;
    Events tail;  // the last events before the end
};

class DialogEnds : public MessageMaps, public ::testing::WithParamInterface<EndCase> {};

TEST_P(DialogEnds, DoModalReturnsTheResultOfTheEnd)
{
    InputScript input;
    for (const Input& event : GetParam().input) {
        input.Post(event);
    }
    TestDialog dialog(GetParam().templateId);
    // Start ends the dialog with 7, a result that no built-in way of ending uses, so
    // EndDialogFromAHandler shows that DoModal returns the handler's value.
    dialog.onStart = [](TestDialog& self) { self.EndDialog(7); };
    EXPECT_EQ(dialog.DoModal(), GetParam().result);
    const Events& tail = GetParam().tail;
    // ASSERT stops the test before the tail range is formed from an iterator before begin() when
    // fewer events were recorded.
    ASSERT_GE(dialog.events.size(), tail.size());
    EXPECT_EQ(Events(dialog.events.end() - static_cast<std::ptrdiff_t>(tail.size()), dialog.events.end()), tail);
}

const UINT kMinimize = SC_MINIMIZE;

// A system close whose low bits are set still closes, while SC_MOVE does not end the dialog.
// Caption OK ends an IDD_HANDHELD dialog but records nothing on IDD_MAIN, where Escape ends it
// instead. A minimised dialog, which logs a WM_SIZE, still ends on Escape.
INSTANTIATE_TEST_SUITE_P(
    Ends, DialogEnds,
    ::testing::Values(EndCase{"Enter", IDD_MAIN, {Input::Key(VK_RETURN)}, IDOK, {"OnOK", "DDX save"}},
                      EndCase{"ClickOnOk", IDD_MAIN, {Input::Click(IDOK)}, IDOK, {"OnOK", "DDX save"}},
                      EndCase{"Escape", IDD_MAIN, {Input::Key(VK_ESCAPE)}, IDCANCEL, {"OnCancel"}},
                      EndCase{"CloseRequest", IDD_MAIN, {Input::Close()}, IDCANCEL, {"WM_CLOSE", "OnCancel"}},
                      EndCase{"SystemMenuClose",
                              IDD_MAIN,
                              {Input::SysCommand(SC_CLOSE)},
                              IDCANCEL,
                              {"WM_SYSCOMMAND 61536", "WM_CLOSE", "OnCancel"}},
                      EndCase{"SystemCloseWithLowBitsSet",
                              IDD_MAIN,
                              {Input::SysCommand(SC_CLOSE | 0x2)},
                              IDCANCEL,
                              {"WM_SYSCOMMAND 61538", "WM_CLOSE", "OnCancel"}},
                      EndCase{"OtherSystemCommandsDoNotEnd",
                              IDD_MAIN,
                              {Input::SysCommand(SC_MOVE), Input::Key(VK_ESCAPE)},
                              IDCANCEL,
                              {"WM_SYSCOMMAND 61456", "OnCancel"}},
                      EndCase{"CaptionOkOnTheHandheld", IDD_HANDHELD, {Input::CaptionOk()}, IDOK, {"OnOK", "DDX save"}},
                      EndCase{"NoCaptionOkOnTheDesktop",
                              IDD_MAIN,
                              {Input::CaptionOk(), Input::Key(VK_ESCAPE)},
                              IDCANCEL,
                              {"OnInitDialog", "OnCancel"}},
                      EndCase{"EndDialogFromAHandler", IDD_MAIN, {Input::Click(IDC_START)}, 7, {"Start"}},
                      EndCase{"MinimizedDialogStillCloses",
                              IDD_MAIN,
                              {Input::SysCommand(kMinimize), Input::Key(VK_ESCAPE)},
                              IDCANCEL,
                              {"WM_SIZE 1 0x0", "OnCancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageMaps, DialogsThatCannotBeMadeReturnMinusOne)
{
    // The empty script means that no input can be what ends these dialogs.
    InputScript input;
    TestDialog missing(IDD_MISSING);
    // A missing template gives -1 before any handler runs.
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(missing.events.empty());

    TestDialog broken(IDD_BROKEN);
    EXPECT_EQ(broken.DoModal(), -1);
    // A broken template gets as far as OnCreate and still gives -1.
    EXPECT_EQ(broken.events, (Events{"OnCreate without controls"}));

    TestDialog refused;
    // OnCreate returning -1 stops creation, so DoModal gives -1 and m_hWnd stays null.
    refused.createResult = -1;
    EXPECT_EQ(refused.DoModal(), -1);
    EXPECT_EQ(refused.events, (Events{"OnCreate without controls"}));
    EXPECT_EQ(refused.m_hWnd, nullptr);
}

TEST_F(MessageMaps, EndDialogInOnInitDialogEndsBeforeTheDialogIsShown)
{
    InputScript input;
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) { self.EndDialog(IDCANCEL); };
    // DoModal returns the value given to EndDialog, and nothing is recorded after OnInitDialog.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.events.back(), "OnInitDialog");
}

TEST_F(MessageMaps, CommandsThatTheDialogLeavesGoToTheApplicationsMap)
{
    platform::testing::MessageBoxRecorder boxes;
    platform::testing::DialogViewRecorder views;
    InputScript input({Input::Key(VK_F1), Input::Key(VK_ESCAPE)});
    HelpApp app;
    TestDialog dialog;
    // The test dialog has no ID_HELP entry, so F1 is handled by HelpApp's map. The box is
    // captioned with the application name and has an owner window.
    app.m_pMainWnd = &dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(EveryViewOffersHelp(views, true));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto box = boxes.Boxes()[0];
    EXPECT_EQ(box.caption, app.m_pszAppName);
    EXPECT_EQ(box.text, std::u16string(app.m_pszAppName) + u" has no help file.");
    EXPECT_NE(box.owner, nullptr);
}

TEST_F(MessageMaps, HelpThatNobodyHandlesDoesNothing)
{
    platform::testing::MessageBoxRecorder boxes;
    platform::testing::DialogViewRecorder views;
    InputScript input({Input::Key(VK_F1), Input::Key(VK_ESCAPE)});
    // A plain CWinApp has no ID_HELP entry, so F1 shows no box and no view offers help.
    CWinApp app;
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(EveryViewOffersHelp(views, false));
}

TEST_F(MessageMaps, HelpInTheDialogsOwnMapIsOfferedToo)
{
    platform::testing::DialogViewRecorder views;
    InputScript input({Input::Key(VK_F1), Input::Key(VK_ESCAPE)});
    CWinApp app;
    // The dialog's own ID_HELP entry handles F1 and also makes every view offer help.
    HelpDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_NE(std::find(dialog.events.begin(), dialog.events.end(), "help"), dialog.events.end());
    EXPECT_TRUE(EveryViewOffersHelp(views, true));
}

}  // namespace
