/*
 * Runs the application object and checks its start. InitInstance starts common controls and the
 * socket layer, runs the main dialog (which greets the handheld and sends the end pattern), then
 * returns FALSE so the program ends. A socket failure ends it before any window appears. The
 * remaining tests compare the dialog templates, strings, icon and version text with fixed
 * descriptions.
 */
#include <gtest/gtest.h>

#include "Quorrindesk/QuorrindeskApp.h"
#include "Quorrindesk/resource.h"
#include "platform/testing/DialogViewRecorder.h"
#include "platform/testing/InputScript.h"
#include "platform/testing/ShellStartRecorder.h"
#include "platform/text/CodePage.h"
#include "tests/Quorrindesk/DeskTesting.h"
#include "tests/support/ResourceRows.h"

namespace {

using namespace quorrin::test;
using platform::testing::ShellStart;

class Application : public DeskTest {
protected:
    // Passes only if exactly one shell start was recorded, and it was InitCommonControlsEx with
    // the class mask 0xFF.
    void ExpectCommonControlsStartedOnce()
    {
        const auto starts = platform::testing::ShellStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].call, u"InitCommonControlsEx");
        EXPECT_EQ(starts[0].classes, 0xFFu);
    }

    // Records every dialog view shown, so a test can prove that no window appeared.
    platform::testing::DialogViewRecorder views_;
};

TEST_F(Application, RunsTheDialogOnceUnderItsRegistryKeyAndEnds)
{
    FakeHandheld handheld(air_.Path());
    platform::testing::InputScript script({platform::Input::EndOfInput()});
    // FALSE means the application ends once the dialog returns, with no message loop after it.
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    // The scripted end of input closes the dialog, so the handheld receives only the greeting and
    // the end pattern.
    EXPECT_EQ(handheld.WaitForPatterns(2), (std::vector<std::string>{"LLLPLSL", "SPLSPLSS"}));
    ExpectCommonControlsStartedOnce();
    ASSERT_NE(theApp.m_pszRegistryKey, nullptr);
    EXPECT_EQ(std::u16string(theApp.m_pszRegistryKey), u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");
    // The main window pointer is cleared once the dialog is gone, so nothing points at the
    // destroyed dialog.
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_EQ(platform::winsock::WinsockStartCount(), 2) << "the framework's start stays for the program's run";
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(Application, ASocketLayerThatDoesNotStartEndsTheProgramBeforeAnyWindow)
{
    FakeHandheld handheld(air_.Path());
    // Makes WSAStartup fail, so InitInstance must stop before creating the dialog.
    platform::winsock::SetWinsockFaults({.startupError = WSASYSNOTREADY});
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    // This is string 103. The box has no owner because no window exists yet.
    EXPECT_EQ(shown[0].text, u"Fehler beim Initialisieren der Windows-Sockets.");
    EXPECT_EQ(shown[0].caption, platform::ProgramName());
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown[0].owner, nullptr);
    // Common controls are still started once, even though the socket layer fails to start.
    ExpectCommonControlsStartedOnce();
    EXPECT_TRUE(views_.Views().empty());
    // No lookup began and no pattern reached the handheld, which shows the dialog never ran.
    EXPECT_EQ(platform::winsock::WinsockCallCounts().lookupBegin, 0u);
    EXPECT_TRUE(handheld.Patterns().empty());
}

TEST_F(Application, F1IsTheApplicationsHelpCommand)
{
    LRESULT result = 0;
    // DispatchToMap returns true only when the application's message map handles ID_HELP. The help
    // here shows up as one box captioned with the program name.
    EXPECT_TRUE(theApp.DispatchToMap(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0, result));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].caption, platform::ProgramName());
}

TEST(Resources, TheDialogsAreThoseTheProgramWasDesignedWith)
{
    const platform::DialogTemplate* main = platform::FindDialogTemplate(IDD_QUORRINDESK_DIALOG);
    ASSERT_NE(main, nullptr);
    // DialogRows renders the template and each control as one text row. Any change to a text,
    // position, size or named style therefore fails this comparison.
    EXPECT_EQ(DialogRows(*main),
              (std::vector<std::string>{
                  "dialog 102 \"Quorrin? - Bluetooth edition\" at 0,0 size 319x134 extended popup visible caption "
                  "sysmenu modal setfont fixedsys ex appwindow",
                  "font MS Shell Dlg 8 weight 0 italic 0 charset 1",
                  "Button 1 \"Manual sending of typed in barcode\" at 70,92 size 190x20 child visible tabstop default",
                  "Static -1 \"Quorrin? - Bluetooth edition\" at 7,8 size 304x10 child visible group centre",
                  "Static -1 \"Barcode\" at 8,63 size 134x10 child visible group",
                  "Edit 1002 \"\" at 142,60 size 169x12 child visible border tabstop autohscroll",
              }));

    const platform::DialogTemplate* about = platform::FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    // The About box has exactly four controls: icon, version line, second line and OK.
    ASSERT_EQ(about->controls.size(), 4u);
    // The About box's second line is the program's own choice of words.
    const std::string choice = Utf8(about->controls[2].text);
    EXPECT_EQ(DialogRows(*about),
              (std::vector<std::string>{
                  "dialog 100 \"Info über Quorrindesk\" at 0,0 size 170x62 extended popup caption sysmenu modal "
                  "setfont fixedsys",
                  "font MS Shell Dlg 8 weight 0 italic 0 charset 1",
                  "Static -1 \"\" icon 128 at 14,14 size 21x20 child visible icon",
                  "Static -1 \"Quorrindesk, Version 1.0\" at 42,14 size 114x8 child visible group noprefix",
                  "Static -1 \"" + choice + "\" at 42,26 size 114x8 child visible group",
                  "Button 1 \"OK\" at 113,41 size 50x14 child visible group tabstop default",
              }));
}

// The templates' numbers, the platform's values of the styles that the design names, so that a
// wrong style constant shows.
TEST(Resources, TheDialogsNumbersAreTheDesignedOnes)
{
    const platform::DialogTemplate* main = platform::FindDialogTemplate(IDD_QUORRINDESK_DIALOG);
    ASSERT_NE(main, nullptr);
    const std::vector<std::string> mainNumbers = {
        "dialog 102 style 0x90C800C8 ex 0x00040000 at 0,0 size 319x134",
        "1 style 0x50010001 ex 0x00000000 at 70,92 size 190x20",
        "-1 style 0x50020001 ex 0x00000000 at 7,8 size 304x10",
        "-1 style 0x50020000 ex 0x00000000 at 8,63 size 134x10",
        "1002 style 0x50810080 ex 0x00000000 at 142,60 size 169x12",
    };
    // Each row gives the control id, raw style, extended style, position and size, in template
    // order.
    EXPECT_EQ(DialogNumbers(*main), mainNumbers);

    const platform::DialogTemplate* about = platform::FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    const std::vector<std::string> aboutNumbers = {
        "dialog 100 style 0x80C800C8 ex 0x00000000 at 0,0 size 170x62",
        "-1 style 0x50000003 ex 0x00000000 at 14,14 size 21x20",
        "-1 style 0x50020080 ex 0x00000000 at 42,14 size 114x8",
        "-1 style 0x50020000 ex 0x00000000 at 42,26 size 114x8",
        "1 style 0x50030001 ex 0x00000000 at 113,41 size 50x14",
    };
    EXPECT_EQ(DialogNumbers(*about), aboutNumbers);
}

TEST(Resources, StringsIconAndVersionAreGerman)
{
    CString about;
    // Strings are loaded by number. 101 is the system menu's About entry and 103 the socket
    // failure message, matching what the dialog and start-up tests expect.
    ASSERT_TRUE(about.LoadString(101));
    EXPECT_EQ(std::u16string(about), u"&Info über Quorrindesk...");
    CString sockets;
    ASSERT_TRUE(sockets.LoadString(103));
    EXPECT_EQ(std::u16string(sockets), u"Fehler beim Initialisieren der Windows-Sockets.");
    const platform::IconGroup* icon = platform::FindIconGroup(128);
    ASSERT_NE(icon, nullptr);
    // The icon group must offer 48, 32 and 16 pixel images, all 32-bit.
    EXPECT_EQ(IconRow(*icon), "icon 128 \"|Q|\" 48x48x32 32x32x32 16x16x32");
    const platform::CustomResource* version = platform::FindCustomResource(u"VERSION", u"1");
    ASSERT_NE(version, nullptr);
    // The version resource holds lines of the form key=value. Each field is found by searching for
    // its whole line, including the newline, so a longer value does not match.
    const std::string text(version->data.begin(), version->data.end());
    EXPECT_NE(text.find("FileVersion=1.0.0.1\n"), std::string::npos);
    EXPECT_NE(text.find("ProductVersion=1.0.0.1\n"), std::string::npos);
    EXPECT_NE(text.find("OriginalFilename=Quorrindesk.exe\n"), std::string::npos);
}

}  // namespace
