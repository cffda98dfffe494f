/*
 * Checks modal dialogs opened from inside another dialog's handler. While the inner dialog runs,
 * its owner is disabled and the input goes to the inner dialog; afterwards the owner is enabled
 * again and regains focus. A close request to the application's main window ends the main dialog
 * and the dialogs it opened. At the end of scripted input, only the desktop's main window is
 * closed, not the handheld's.
 */
#include <gtest/gtest.h>

#include "platform/testing/DialogViewRecorder.h"
#include "platform/testing/InputScript.h"
#include "tests/platform/framework/TestDialog.h"

namespace {

using namespace quorrin::test;

using platform::Input;
using platform::testing::InputScript;
using Events = std::vector<std::string>;

class NestedDialogs : public ::testing::Test {
protected:
    platform::ResourceRegistration resources_{TestResources()};
};

TEST_F(NestedDialogs, TheInnerDialogTakesTheInputAndItsOwnerWaitsDisabled)
{
    // Click opens the About dialog from Start, Enter ends About with IDOK, and Escape then cancels
    // the main dialog.
    InputScript input({Input::Click(IDC_START), Input::Key(VK_RETURN), Input::Key(VK_ESCAPE)});
    platform::testing::DialogViewRecorder views;
    TestDialog main;
    main.onStart = [](TestDialog& self) {
        TestDialog about(IDD_ABOUT);
        about.onInit = [&self](TestDialog&) {
            self.events.push_back(self.IsWindowEnabled() ? "owner enabled" : "owner disabled");
        };
        self.events.push_back("About " + std::to_string(about.DoModal()));
        self.events.push_back(self.IsWindowEnabled() ? "owner enabled" : "owner disabled");
    };
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    const Events tail(main.events.end() - 6, main.events.end());
    // "About 1" is About's IDOK result, and WM_SETFOCUS shows the owner got focus back before
    // About's DoModal returned.
    EXPECT_EQ(tail, (Events{"Start", "owner disabled", "WM_SETFOCUS", "About 1", "owner enabled", "OnCancel"}));

    const auto about = views.Last(u"Über Probe");
    ASSERT_TRUE(about.has_value());
    const auto mainView = views.Last(u"Probe");
    ASSERT_TRUE(mainView.has_value());
    EXPECT_TRUE(mainView->enabled);
    // Both dialogs are expected to be hidden at the end, the inner one first.
    EXPECT_EQ(views.Hidden(), (std::vector<HWND>{about->handle, mainView->handle}));
}

TEST_F(NestedDialogs, ACloseRequestToTheMainWindowEndsTheDialogsItOpened)
{
    // The close request goes to app.m_pMainWnd while About is still modal inside Start.
    InputScript input({Input::Click(IDC_START), Input::CloseMainWindow()});
    CWinApp app;
    TestDialog main;
    app.m_pMainWnd = &main;
    main.onStart = [](TestDialog& self) {
        TestDialog about(IDD_ABOUT);
        self.events.push_back("About " + std::to_string(about.DoModal()));
    };
    EXPECT_EQ(main.DoModal(), IDCANCEL);
    const Events tail(main.events.end() - 4, main.events.end());
    // The main dialog closes and cancels before About's DoModal returns, and About then reports
    // IDCANCEL.
    EXPECT_EQ(tail, (Events{"Start", "WM_CLOSE", "OnCancel", "About 2"}));
}

TEST_F(NestedDialogs, TheEndOfInputClosesTheDesktopsMainWindowButNotTheHandhelds)
{
    // Each pass builds its own script and application so the two runs share no state.
    for (const BOOL handheld : {FALSE, TRUE}) {
        InputScript input({Input::EndOfInput(), Input::Click(IDC_START)});
        CWinApp app;
        app.m_bHandheld = handheld;
        TestDialog main;
        app.m_pMainWnd = &main;
        main.onStart = [](TestDialog& self) { self.EndDialog(IDC_START); };
        // On the desktop the end of input cancels the dialog before the click is read; on the
        // handheld it is passed over and the click ends the dialog through Start.
        EXPECT_EQ(main.DoModal(), handheld ? IDC_START : IDCANCEL);
    }
}

}  // namespace
