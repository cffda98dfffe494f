/*
 * Runs the desk program's application object against the simulated radio, Winsock and dialog
 * layers, and checks its dialog, string, icon and version resources. The Application tests start a
 * FakeHandheld in the test air and script the dialog's input. They then watch what InitInstance
 * does: which controls library it starts, which boxes and views appear, and which patterns the
 * handheld receives. The Resources tests look up templates by id and compare each field, and each
 * control in template order.
 */
#include <gtest/gtest.h>

#include "Quorrindesk/QuorrindeskApp.h"
#include "Quorrindesk/resource.h"
#include "platform/testing/DialogViewRecorder.h"
#include "platform/testing/InputScript.h"
#include "platform/testing/ShellStartRecorder.h"
#include "platform/text/CodePage.h"
#include "tests/deskapp/DeskTesting.h"

namespace {

using namespace quorrindesk::test;
using platform::testing::ShellStart;

class Application : public DeskTest {
protected:
    // Clears earlier shell-start records, so that only this test's InitCommonControlsEx call is
    // counted.
    Application() { platform::testing::ResetShellStarts(); }

    void ExpectCommonControlsStartedOnce()
    {
        const auto starts = platform::testing::ShellStarts();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].call, u"InitCommonControlsEx");
        EXPECT_EQ(starts[0].classes, 0xFFu);
    }

    platform::testing::DialogViewRecorder views_;
};

TEST_F(Application, RunsTheDialogOnceUnderItsRegistryKeyAndEnds)
{
    FakeHandheld handheld(air_.Path());
    // The script holds nothing but the end of input.
    platform::testing::InputScript script({platform::Input::EndOfInput()});
    // InitInstance returns FALSE after the modal dialog ends, so the framework ends the program
    // instead of running a message loop.
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    // Waits up to ten seconds for the two patterns the handheld must receive during the run.
    EXPECT_EQ(handheld.WaitForPatterns(2), (std::vector<std::string>{"LLLPLSL", "SPLSPLSS"}));
    ExpectCommonControlsStartedOnce();
    ASSERT_NE(theApp.m_pszRegistryKey, nullptr);
    EXPECT_EQ(std::u16string(theApp.m_pszRegistryKey), u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    // One start comes from the DeskTest constructor; the other is the framework's, which stays in
    // force.
    EXPECT_EQ(platform::testing::WinsockStartCount(), 2) << "the framework's start stays for the program's run";
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(Application, ASocketLayerThatDoesNotStartEndsTheProgramBeforeAnyWindow)
{
    FakeHandheld handheld(air_.Path());
    // With startup failing as WSASYSNOTREADY, the program must show its socket error and stop
    // before opening the dialog.
    platform::testing::WinsockWorld world;
    world.startupError = WSASYSNOTREADY;
    platform::testing::SetWinsockWorld(world);
    EXPECT_EQ(theApp.InitInstance(), FALSE);
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, u"Fehler beim Initialisieren der Windows-Sockets.");
    EXPECT_EQ(shown[0].caption, platform::ProgramName());
    EXPECT_EQ(shown[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown[0].owner, nullptr);
    ExpectCommonControlsStartedOnce();
    EXPECT_TRUE(views_.Views().empty());
    // No lookup began and the handheld received nothing; Patterns waits briefly before reading, so
    // a late pattern would still show.
    EXPECT_EQ(platform::testing::WinsockCallCounts().lookupBegin, 0u);
    EXPECT_TRUE(handheld.Patterns().empty());
}

TEST_F(Application, F1IsTheApplicationsHelpCommand)
{
    LRESULT result = 0;
    // The help command is routed through the application's message map and shows one box captioned
    // with the program name.
    EXPECT_TRUE(theApp.DispatchToMap(WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0, result));
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].caption, platform::ProgramName());
}

// The expected form of one dialog control, given in template order.
struct ControlCase {
    const char16_t* className;
    int id;
    const char16_t* text;
    short x, y, cx, cy;
    DWORD style;
};

// The counts must match first, so the index loop stays inside both lists; geometry is compared as
// one vector, so a mismatch prints all four numbers.
void ExpectControls(const platform::DialogTemplate& dialog, const std::vector<ControlCase>& expected)
{
    ASSERT_EQ(dialog.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const platform::DialogControl& control = dialog.controls[i];
        const ControlCase& want = expected[i];
        EXPECT_EQ(control.className, want.className) << i;
        EXPECT_EQ(control.id, want.id) << i;
        EXPECT_EQ(control.text, want.text) << i;
        EXPECT_EQ((std::vector<short>{control.x, control.y, control.cx, control.cy}),
                  (std::vector<short>{want.x, want.y, want.cx, want.cy}))
            << i;
        EXPECT_EQ(control.style, want.style) << std::hex << i;
    }
}

TEST(Resources, TheDialogsAreThoseTheProgramWasDesignedWith)
{
    const platform::DialogTemplate* main = platform::FindDialogTemplate(IDD_QUORRINDESK_DIALOG);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->id, 102);
    EXPECT_TRUE(main->extended);
    EXPECT_EQ(main->style, 0x90C800C8u);
    EXPECT_EQ(main->exStyle, 0x00040000u);
    EXPECT_EQ((std::vector<short>{main->cx, main->cy}), (std::vector<short>{319, 134}));
    EXPECT_EQ(main->pointSize, 8);
    EXPECT_EQ(main->typeface, u"MS Shell Dlg");
    EXPECT_EQ(main->caption, u"Quorrin? - Bluetooth edition");
    ExpectControls(*main, {
                              {u"Button", 1, u"Manual sending of typed in barcode", 70, 92, 190, 20, 0x50010001},
                              {u"Static", -1, u"Quorrin? - Bluetooth edition", 7, 8, 304, 10, 0x50020001},
                              {u"Static", -1, u"Barcode", 8, 63, 134, 10, 0x50020000},
                              {u"Edit", 1002, u"", 142, 60, 169, 12, 0x50810080},
                          });

    const platform::DialogTemplate* about = platform::FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->id, 100);
    EXPECT_TRUE(about->extended);
    EXPECT_EQ(about->style, 0x80C800C8u);
    EXPECT_EQ(about->exStyle, 0u);
    EXPECT_EQ((std::vector<short>{about->x, about->y, about->cx, about->cy}), (std::vector<short>{0, 0, 170, 62}));
    EXPECT_EQ(about->typeface, u"MS Shell Dlg");
    EXPECT_EQ((std::vector<int>{about->pointSize, about->weight, about->italic, about->charset}),
              (std::vector<int>{8, 0, 0, 1}));
    EXPECT_EQ(about->caption, u"Info über Quorrindesk");
    ASSERT_EQ(about->controls.size(), 4u);
    EXPECT_EQ(about->controls[0].imageId, 128);
    EXPECT_EQ(about->controls[2].style, 0x50020000u);
    // The third about-box control's text is taken from the template itself, so only its position,
    // size and style are pinned here.
    const std::u16string choice = about->controls[2].text;
    ExpectControls(*about, {
                               {u"Static", -1, u"", 14, 14, 21, 20, 0x50000003},
                               {u"Static", -1, u"Quorrindesk, Version 1.0", 42, 14, 114, 8, 0x50020080},
                               {u"Static", -1, choice.c_str(), 42, 26, 114, 8, 0x50020000},
                               {u"Button", 1, u"OK", 113, 41, 50, 14, 0x50030001},
                           });
}

TEST(Resources, StringsIconAndVersionAreGerman)
{
    CString about;
    // String ids 101 and 103 hold the about entry and the socket error that the program shows when
    // Winsock cannot start.
    ASSERT_TRUE(about.LoadString(101));
    EXPECT_EQ(std::u16string(about), u"&Info über Quorrindesk...");
    CString sockets;
    ASSERT_TRUE(sockets.LoadString(103));
    EXPECT_EQ(std::u16string(sockets), u"Fehler beim Initialisieren der Windows-Sockets.");
    EXPECT_NE(platform::FindIconGroup(128), nullptr);
    // The version resource is read as text of key=value lines, each ending in a newline.
    const platform::CustomResource* version = platform::FindCustomResource(u"VERSION", u"1");
    ASSERT_NE(version, nullptr);
    const std::string text(version->data.begin(), version->data.end());
    EXPECT_NE(text.find("FileVersion=1.0.0.1\n"), std::string::npos);
    EXPECT_NE(text.find("ProductVersion=1.0.0.1\n"), std::string::npos);
    EXPECT_NE(text.find("OriginalFilename=Quorrindesk.exe\n"), std::string::npos);
}

}  // namespace
