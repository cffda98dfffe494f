/*
 * Checks the application object and the boxes and strings it serves. A CWinApp is the current
 * application only while it exists and is named after the executable unless given a name; it keeps
 * the registry key and loads icons from the resources. Message boxes are caught by a
 * MessageBoxRecorder, which answers IDOK, so their text, caption, type and owner can be read back.
 */
#include <gtest/gtest.h>

#include "platform/testing/InputScript.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "tests/platform/framework/TestDialog.h"

namespace {

using namespace quorrin::test;

class Application : public ::testing::Test {
protected:
    platform::ResourceRegistration resources_{TestResources()};
    platform::testing::MessageBoxRecorder boxes_;
};

TEST_F(Application, WithoutANameTheProgramIsNamedAfterItsExecutable)
{
    {
        CWinApp app;
        EXPECT_EQ(AfxGetApp(), &app);
        // The expected name is this test program's executable.
        EXPECT_EQ(std::u16string(app.m_pszAppName), u"framework_tests");
        EXPECT_EQ(platform::ProgramName(), u"framework_tests");
    }
    // Destroying the application clears the current one.
    EXPECT_EQ(AfxGetApp(), nullptr);
    CWinApp named(u"Named");
    EXPECT_EQ(platform::ProgramName(), u"Named");
}

TEST_F(Application, TheRegistryKeyIsRememberedAndIconsComeFromTheResources)
{
    CWinApp app;
    EXPECT_EQ(app.m_pszRegistryKey, nullptr);
    app.SetRegistryKey(u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");
    EXPECT_EQ(std::u16string(app.m_pszRegistryKey), u"Vom lokalen Anwendungs-Assistenten generierte Anwendungen");

    HICON icon = app.LoadIcon(IDI_MAIN);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(platform::IconGroupOf(icon)->picture, u"Q");
    EXPECT_EQ(app.LoadIcon(999), nullptr);
    // A pointer that is no icon yields no icon group.
    EXPECT_EQ(platform::IconGroupOf(reinterpret_cast<HICON>(&app)), nullptr);
}

struct BoxCase {
    UINT string;
    UINT type;
    std::u16string text;
    UINT shownType;
};

TEST_F(Application, AfxMessageBoxShowsAStringUnderTheProgramsName)
{
    // A plain MB_OK gains MB_ICONEXCLAMATION, an icon the caller gives is kept, MB_OKCANCEL is
    // shown unchanged, and an unknown string shows empty text.
    const BoxCase cases[] = {
        {IDS_SOCKETS_FAILED, MB_OK, u"Fehler beim Initialisieren der Windows-Sockets.", MB_OK | MB_ICONEXCLAMATION},
        {IDS_SOCKETS_FAILED, MB_OK | MB_ICONHAND, u"Fehler beim Initialisieren der Windows-Sockets.",
         MB_OK | MB_ICONHAND},
        {IDS_SOCKETS_FAILED, MB_OKCANCEL, u"Fehler beim Initialisieren der Windows-Sockets.", MB_OKCANCEL},
        {4242, MB_OK, u"", MB_OK | MB_ICONEXCLAMATION},
    };
    CWinApp app(u"Quorrintest");
    for (const BoxCase& box : cases) {
        EXPECT_EQ(AfxMessageBox(box.string, box.type), IDOK);
    }
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), std::size(cases));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, cases[i].text) << i;
        EXPECT_EQ(shown[i].caption, u"Quorrintest") << i;
        EXPECT_EQ(shown[i].type, cases[i].shownType) << i;
        // Boxes shown through AfxMessageBox have no owner.
        EXPECT_EQ(shown[i].owner, nullptr) << i;
    }
}

TEST_F(Application, TheDialogsBoxesAreOwnedByItAndCaptionedWithTheProgramsName)
{
    platform::testing::InputScript input({platform::Input::Key(VK_ESCAPE)});
    CWinApp app(u"Quorrintest");
    TestDialog dialog;
    HWND shownBy = nullptr;
    dialog.onInit = [&](TestDialog& self) {
        shownBy = self.m_hWnd;
        // Without a caption, the dialog's box takes the program's name and type MB_OK and is owned
        // by the dialog.
        self.MessageBox(u"File x was not found");
        self.MessageBox(u"Device could not be found\nTechnical details:", u"Error", MB_OK);
    };
    dialog.DoModal();
    const auto shown = boxes_.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, u"Quorrintest");
    EXPECT_EQ(shown[0].owner, shownBy);
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(shown[1].caption, u"Error");
}

TEST_F(Application, StringsThatTheProgramLacksLoadEmpty)
{
    CString text(u"before");
    // A failed load also empties what the string held before.
    EXPECT_FALSE(text.LoadString(4242));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(text.LoadString(IDS_ABOUT));
    EXPECT_EQ(std::u16string(text), u"&Info über Probe...");
    // 19 is the length of "&Info über Probe..." in UTF-16 units, the umlaut being one unit.
    EXPECT_EQ(text.GetLength(), 19);

    WCHAR buffer[6] = u"xxxxx";
    // The buffer size counts the terminator, so six slots take five characters, "&Info", and 5 is
    // returned.
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUT, buffer, 6), 5);
    EXPECT_EQ(std::u16string(buffer), u"&Info");
    EXPECT_EQ(LoadStringW(nullptr, 4242, buffer, 6), 0);
    // A failed load still writes the terminator, leaving the buffer empty.
    EXPECT_EQ(std::u16string(buffer), u"");
}

}  // namespace
