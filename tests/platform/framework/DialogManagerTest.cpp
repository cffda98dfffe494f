/*
 * Tests how the dialog manager of platform/framework routes keyboard and mouse input to a
 * TestDialog's controls. It covers which button Enter raises, how Tab moves the focus, how typing
 * edits the focused edit, and how the focus and item-text calls behave. Each test posts its input
 * to an InputScript, runs the dialog modally, and compares the events that the dialog recorded
 * after OnInitDialog.
 */
#include <gtest/gtest.h>

#include "platform/testing/InputScript.h"
#include "tests/platform/framework/TestDialog.h"

namespace {

using namespace quorrin::test;

using platform::Input;
using platform::testing::InputScript;
using Events = std::vector<std::string>;

class DialogManager : public ::testing::Test {
protected:
    // What the handlers did after the dialog's initialisation, until it ended.
    Events Run(TestDialog& dialog, std::vector<Input> inputs)
    {
        InputScript input;
        for (Input& event : inputs) {
            // Every input is posted before DoModal starts, and the script lives until Run returns.
            input.Post(std::move(event));
        }
        // Escape is posted last so that every run ends. It adds OnCancel unless an earlier input
        // has already ended the dialog.
        input.Post(Input::Key(VK_ESCAPE));
        dialog.DoModal();
        // The events up to and including OnInitDialog are dropped, since they are the same in
        // every run.
        const auto init = std::find(dialog.events.begin(), dialog.events.end(), "OnInitDialog");
        return Events(init + 1, dialog.events.end());
    }

    // Being a member, the registration of TestResources() is made before any dialog in a test body
    // and lasts for the whole test.
    platform::ResourceRegistration resources_{TestResources()};
};

struct KeyCase {
    const char* name;
    std::vector<Input> input;
    Events events;
};

class Keys : public DialogManager, public ::testing::WithParamInterface<KeyCase> {};

// The template's tab order: the default button IDOK, the edit, Start, and Stop, which is disabled.
TEST_P(Keys, RaiseTheCommandOfTheFocusedOrTheDefaultButton)
{
    TestDialog dialog;
    // Start ends the dialog, so a raised Start appears as a final "Start" with no OnCancel after
    // it. The trailing Escape is then never read.
    dialog.onStart = [](TestDialog& self) { self.EndDialog(IDC_START); };
    EXPECT_EQ(Run(dialog, GetParam().input), GetParam().events);
}

const Input kTab = Input::Key(VK_TAB);
const Input kEnter = Input::Key(VK_RETURN);

// In the template's tab order (IDOK, edit, Start, disabled Stop), one Tab reaches the edit, where
// Enter still raises the default IDOK. Two Tabs reach Start, and a third skips Stop and wraps to
// IDOK. Shift+Tab from IDOK wraps back to Start.
INSTANTIATE_TEST_SUITE_P(
    DialogManager, Keys,
    ::testing::Values(
        KeyCase{"EnterOnTheFirstTabStop", {kEnter}, {"OnOK", "DDX save"}},
        KeyCase{"EnterInTheEditRaisesTheDefaultButton", {kTab, kEnter}, {"OnOK", "DDX save"}},
        KeyCase{"EnterOnAFocusedButton", {kTab, kTab, kEnter}, {"Start"}},
        KeyCase{"TabPassesOverDisabledControlsAndWraps", {kTab, kTab, kTab, kEnter}, {"OnOK", "DDX save"}},
        KeyCase{"ShiftTabGoesBack", {Input::Key(VK_TAB, true), kEnter}, {"Start"}},
        KeyCase{"ClickOnADisabledButtonRaisesNothing", {Input::Click(IDC_STOP)}, {"OnCancel"}},
        KeyCase{"ClickOnAStaticRaisesNothing", {Input::Click(static_cast<UINT>(IDC_STATIC))}, {"OnCancel"}},
        KeyCase{"ClickOnAMissingControlRaisesNothing", {Input::Click(4242)}, {"OnCancel"}},
        KeyCase{"TypingOnAButtonGoesNowhere", {Input::Typed(u"abc")}, {"OnCancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogManager, TypingAndEditingKeysChangeTheFocusedEdit)
{
    TestDialog dialog;
    // Tab focuses the edit and "12" gives 12. Left puts the caret between 1 and 2, so x gives 1x2,
    // and Backspace removes the x. End then Delete changes nothing and raises no event. Home then
    // Delete leaves 2, and Grüße typed at the start gives Grüße2.
    const Events events = Run(dialog, {kTab, Input::Typed(u"12"), Input::Key(VK_LEFT), Input::Typed(u"x"),
                                       Input::Key(VK_BACK), Input::Key(VK_END), Input::Key(VK_DELETE),
                                       Input::Key(VK_HOME), Input::Key(VK_DELETE), Input::Typed(u"Grüße")});
    EXPECT_EQ(events,
              (Events{"EN_CHANGE 12", "EN_CHANGE 1x2", "EN_CHANGE 12", "EN_CHANGE 2", "EN_CHANGE Grüße2", "OnCancel"}));
}

TEST_F(DialogManager, TheFocusThatOnInitDialogSetsStaysWhenItReturnsFalse)
{
    // With FALSE, the edit that onInit focused keeps the focus, so 7 is typed into it. With TRUE,
    // the focus goes to the first tab stop, IDOK, where typing does nothing and Enter raises OnOK.
    for (const BOOL initResult : {FALSE, TRUE}) {
        TestDialog dialog;
        dialog.initResult = initResult;
        dialog.onInit = [](TestDialog& self) { self.m_edit.SetFocus(); };
        const Events events = Run(dialog, {Input::Typed(u"7"), kEnter});
        EXPECT_EQ(events.front(), initResult ? "OnOK" : "EN_CHANGE 7") << initResult;
    }
}

TEST_F(DialogManager, TheDialogItselfHandsTheFocusBackToTheControlThatHadIt)
{
    TestDialog dialog;
    dialog.initResult = FALSE;
    dialog.onInit = [](TestDialog& self) {
        self.m_edit.SetFocus();
        self.SetFocus();
    };
    // Focusing the dialog itself records WM_SETFOCUS, and the focus then returns to the edit, so
    // the 7 still lands there.
    EXPECT_EQ(Run(dialog, {Input::Typed(u"7")}), (Events{"WM_SETFOCUS", "EN_CHANGE 7", "OnCancel"}));
}

TEST_F(DialogManager, DisablingTheFocusedButtonHandsTheFocusOn)
{
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) {
        EXPECT_TRUE(self.m_start.IsWindowEnabled());
        // EnableWindow returns whether the control was already disabled, so the first call gives
        // FALSE and the repeated call gives TRUE.
        EXPECT_FALSE(self.m_start.EnableWindow(FALSE));
        EXPECT_TRUE(self.m_start.EnableWindow(FALSE));
        EXPECT_FALSE(self.m_start.IsWindowEnabled());
    };
    dialog.initResult = FALSE;
    // Tab, Tab lands on Start in the template; with Start disabled it lands on IDOK again.
    EXPECT_EQ(Run(dialog, {Input::Click(IDC_START), kTab, kTab, kEnter}), (Events{"OnOK", "DDX save"}));
}

struct TextCase {
    int maxCount;
    int copied;
    std::u16string text;
};

TEST_F(DialogManager, DialogItemTextsAreCutToTheMaximumCount)
{
    // maxCount counts the terminator, so at most maxCount - 1 characters are copied. 7 copies 6
    // (Barcod), and 1 writes only the terminator.
    const TextCase cases[] = {{256, 7, u"Barcode"}, {8, 7, u"Barcode"}, {7, 6, u"Barcod"}, {1, 0, u""}};
    TestDialog dialog;
    dialog.onInit = [&](TestDialog& self) {
        self.SetDlgItemTextW(IDC_TEXT, u"Barcode");
        for (const TextCase& textCase : cases) {
            WCHAR buffer[256] = u"untouched";
            EXPECT_EQ(self.GetDlgItemTextW(IDC_TEXT, buffer, textCase.maxCount), textCase.copied);
            EXPECT_EQ(std::u16string(buffer), textCase.text) << textCase.maxCount;
        }
        WCHAR buffer[8] = u"same";
        // A maxCount of 0 writes nothing, so the buffer keeps "same".
        EXPECT_EQ(self.GetDlgItemTextW(IDC_TEXT, buffer, 0), 0);
        EXPECT_EQ(std::u16string(buffer), u"same");
        // A missing item copies no characters but still terminates the buffer, which then reads as
        // empty.
        EXPECT_EQ(self.GetDlgItemTextW(4242, buffer, 8), 0);
        EXPECT_EQ(std::u16string(buffer), u"");
        self.m_edit.SetWindowText(u"Barcode");
        // A null text empties the edit, which does raise EN_CHANGE, here with empty text.
        self.m_edit.SetWindowText(nullptr);
    };
    // Setting the same text again changes nothing and raises nothing.
    EXPECT_EQ(Run(dialog, {}), (Events{"EN_CHANGE Barcode", "EN_CHANGE ", "OnCancel"}));
}

}  // namespace
