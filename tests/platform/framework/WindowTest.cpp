/*
 * Checks what the dialog windows show, as recorded by a DialogViewRecorder: the system menu with
 * appended items or reverted to the platform's own, a handheld dialog without one, the size and
 * paint events around minimising and restoring, and the state initialisation leaves for the first
 * view. TestDialog's event list gives the order of handlers, while the recorded views give what
 * was on screen at each point.
 */
#include <gtest/gtest.h>

#include "platform/testing/DialogViewRecorder.h"
#include "platform/testing/InputScript.h"
#include "tests/platform/framework/TestDialog.h"

namespace {

using namespace quorrin::test;

using platform::Input;
using platform::testing::ControlIn;
using platform::testing::InputScript;
using Events = std::vector<std::string>;

class Windows : public ::testing::Test {
protected:
    platform::ResourceRegistration resources_{TestResources()};
    platform::testing::DialogViewRecorder views_;
};

// Turns a view's system menu into its item texts, with "-" for each separator, for comparing whole
// menus.
std::vector<std::u16string> MenuTexts(const platform::DialogView& view)
{
    std::vector<std::u16string> texts;
    for (const auto& item : view.systemMenu) {
        texts.push_back(item.separator ? u"-" : item.text);
    }
    return texts;
}

TEST_F(Windows, TheSystemMenuTakesAppendedItemsAndRevertsToThePlatformsOwn)
{
    InputScript input({Input::SysCommand(IDM_ABOUT), Input::Key(VK_ESCAPE)});
    TestDialog dialog;
    dialog.onInit = [](TestDialog& self) {
        CMenu* menu = self.GetSystemMenu(FALSE);
        ASSERT_NE(menu, nullptr);
        CString about;
        EXPECT_TRUE(about.LoadString(IDS_ABOUT));
        EXPECT_TRUE(menu->AppendMenu(MF_SEPARATOR));
        EXPECT_TRUE(menu->AppendMenu(MF_STRING, IDM_ABOUT, about));
        // An item without text is refused.
        EXPECT_FALSE(menu->AppendMenu(MF_STRING, IDM_ABOUT, nullptr));
        // Each call without revert hands back the same menu, so appended items stay on it.
        EXPECT_EQ(self.GetSystemMenu(FALSE), menu);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.events.back(), "OnCancel");
    // The system command arrives with IDM_ABOUT as its id, ahead of the final cancel.
    EXPECT_EQ(dialog.events.end()[-2], "WM_SYSCOMMAND 16");
    const auto view = views_.Last(u"Probe");
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(MenuTexts(*view),
              (std::vector<std::u16string>{u"&Restore", u"Mi&nimize", u"&Close", u"-", u"&Info über Probe..."}));
    EXPECT_EQ(view->systemMenu.back().id, IDM_ABOUT);
}

TEST_F(Windows, OnlyWindowsWithASystemMenuHaveOne)
{
    InputScript input({Input::Key(VK_ESCAPE)});
    TestDialog main;
    main.onInit = [](TestDialog& self) {
        self.GetSystemMenu(FALSE)->AppendMenu(MF_SEPARATOR);
        // Reverting restores the platform's items and returns no menu, so the separator appended
        // above is gone from the recorded menu.
        EXPECT_EQ(self.GetSystemMenu(TRUE), nullptr);
    };
    main.DoModal();
    EXPECT_EQ(MenuTexts(*views_.Last(u"Probe")), (std::vector<std::u16string>{u"&Restore", u"Mi&nimize", u"&Close"}));

    InputScript handheldInput({Input::Key(VK_ESCAPE)});
    TestDialog handheld(IDD_HANDHELD);
    // The handheld dialog has no system menu at all.
    handheld.onInit = [](TestDialog& self) { EXPECT_EQ(self.GetSystemMenu(FALSE), nullptr); };
    handheld.DoModal();
    EXPECT_TRUE(views_.Last(u"Handheld")->systemMenu.empty());
}

// Draws the icon in the middle of the client area while minimised, as the desktop dialog does.
void PaintIconWhenMinimised(TestDialog& self)
{
    if (!self.IsIconic()) {
        self.events.push_back("WM_PAINT");
        return;
    }
    CPaintDC dc(&self);
    // The background is erased through WM_ICONERASEBKGND with the paint DC before the icon is
    // drawn.
    self.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rect;
    self.GetClientRect(&rect);
    // Centres the icon, rounding up: with the minimised client area of 0x0 and a 32-pixel icon
    // metric, (0 - 32 + 1) / 2 truncates to -15.
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    EXPECT_TRUE(dc.DrawIcon(x, y, AfxGetApp()->LoadIcon(IDI_MAIN)));
    // Drawing a null icon fails, so only one icon is recorded per paint.
    EXPECT_FALSE(dc.DrawIcon(x, y, nullptr));
    self.events.push_back("WM_PAINT iconic");
}

TEST_F(Windows, MinimisingAndRestoringResizeAndRepaint)
{
    InputScript input(
        {Input::SysCommand(SC_MINIMIZE), Input::SysCommand(SC_RESTORE), Input::Resize(34, 34), Input::Key(VK_ESCAPE)});
    CWinApp app;
    TestDialog dialog;
    dialog.onPaint = PaintIconWhenMinimised;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const Events tail(dialog.events.end() - 10, dialog.events.end());
    // 61472 and 61728 are SC_MINIMIZE and SC_RESTORE, and WM_SIZE types 1 and 0 are minimised and
    // restored; restoring returns to the dialog's own client size before the scripted resize to
    // 34x34.
    EXPECT_EQ(tail,
              (Events{"WM_PAINT", "WM_SYSCOMMAND 61472", "WM_SIZE 1 0x0", "WM_PAINT iconic", "WM_SYSCOMMAND 61728",
                      "WM_SIZE 0 300x163", "WM_PAINT", "WM_SIZE 0 34x34", "WM_PAINT", "OnCancel"}));
    std::vector<platform::DialogView> minimised;
    for (const auto& view : views_.Views()) {
        // Only views taken while minimised that have drawn something are kept.
        if (view.iconic && !view.painted.empty()) {
            minimised.push_back(view);
        }
    }
    ASSERT_FALSE(minimised.empty());
    EXPECT_EQ(minimised.back().painted.size(), 1u);
    EXPECT_EQ(minimised.back().painted[0].x, -15);
    EXPECT_EQ(minimised.back().painted[0].y, -15);
    EXPECT_EQ(minimised.back().painted[0].icon, app.LoadIcon(IDI_MAIN));
    // The last view is restored, so it carries no painted icon and the new client width.
    EXPECT_TRUE(views_.Last(u"Probe")->painted.empty());
    EXPECT_EQ(views_.Last(u"Probe")->clientWidth, 34);
}

TEST_F(Windows, TheFirstViewShowsTheDialogAsItsInitialisationLeftIt)
{
    InputScript input({Input::Key(VK_ESCAPE)});
    CWinApp app;
    TestDialog dialog(IDD_HANDHELD);
    HICON icon = app.LoadIcon(IDI_MAIN);
    dialog.onInit = [icon](TestDialog& self) {
        // No icon was set before, so each call returns the previous value, null.
        EXPECT_EQ(self.SetIcon(icon, TRUE), nullptr);
        EXPECT_EQ(self.SetIcon(icon, FALSE), nullptr);
        // m_start is usable here because DoDataExchange has bound it by the time the hook runs.
        self.m_start.EnableWindow(FALSE);
        self.GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
        self.SetDlgItemTextW(IDC_STATUS, u"");
    };
    dialog.DoModal();
    const auto views = views_.Views();
    ASSERT_FALSE(views.empty());
    const platform::DialogView& first = views.front();
    EXPECT_EQ(first.caption, u"Handheld");
    EXPECT_EQ(first.bigIcon, icon);
    EXPECT_EQ(first.smallIcon, icon);
    EXPECT_FALSE(ControlIn(first, IDC_START)->enabled);
    EXPECT_TRUE(ControlIn(first, IDC_STOP)->enabled);
    EXPECT_TRUE(ControlIn(first, IDC_STOP)->focused);
    EXPECT_EQ(ControlIn(first, IDC_STATUS)->text, u"");
    // The handheld template has five controls, IDC_TEST last.
    EXPECT_EQ(first.controls.size(), 5u);
    EXPECT_EQ(first.controls[4].id, IDC_TEST);
}

}  // namespace
