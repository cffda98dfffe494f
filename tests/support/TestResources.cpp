/*
 * Builds, on first call, one static German resource table for the framework tests: four dialogs,
 * two strings, one icon group and one custom resource. The dialogs differ in the points that
 * DialogRows shows, such as the extended flag, the styles, the fonts and the control classes.
 */
#include "tests/support/TestResources.h"

#include "platform/framework/WinUser.h"

namespace quorrin::test {

namespace {

// Every control in the table starts from child and visible and adds its own class bits.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

}  // namespace

const platform::ResourceTable& TestResources()
{
    // Being static, the table is built once, and every caller gets a reference to the same object.
    static const platform::ResourceTable table{
        LANG_GERMAN_GERMANY,
        {
            {IDD_MAIN,
             true,
             WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
             WS_EX_APPWINDOW,
             0,
             0,
             200,
             100,
             8,
             u"MS Shell Dlg",
             u"Probe",
             {
                 {u"Button", IDOK, u"&Send", 10, 70, 60, 14, kChild | BS_DEFPUSHBUTTON | WS_TABSTOP},
                 {u"Static", IDC_STATIC, u"Barcode", 10, 10, 40, 10, kChild | SS_LEFT | WS_GROUP},
                 {u"Edit", IDC_TEXT, u"", 60, 8, 100, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
                 {u"Button", IDC_START, u"Start", 80, 70, 50, 14, kChild | WS_TABSTOP},
                 {u"Button", IDC_STOP, u"Stop", 140, 70, 50, 14, kChild | WS_TABSTOP | WS_DISABLED},
             }},
            {IDD_ABOUT,
             true,
             WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
             0,
             0,
             0,
             170,
             62,
             8,
             u"MS Shell Dlg",
             u"Über Probe",
             {
                 {u"Static", IDC_STATIC, u"", 14, 14, 21, 20, kChild | SS_ICON, 0, IDI_MAIN},
                 {u"Static", IDC_STATIC, u"Probe, Version 1.0", 42, 14, 114, 8, kChild | SS_NOPREFIX | WS_GROUP},
                 {u"Button", IDOK, u"OK", 113, 41, 50, 14, kChild | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
             },
             0,
             0,
             1},
            {IDD_HANDHELD,
             false,
             WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT,
             WS_EX_CAPTIONOKBTN | WS_EX_APPWINDOW,
             0,
             0,
             156,
             129,
             8,
             u"MS Sans Serif",
             u"Handheld",
             {
                 {u"Static", IDC_STATIC, u"Handheld", 7, 8, 142, 13, kChild | SS_CENTER | SS_CENTERIMAGE | WS_GROUP},
                 {u"Button", IDC_START, u"Start server", 7, 28, 142, 16, kChild | WS_TABSTOP},
                 {u"Button", IDC_STOP, u"Stop server", 7, 52, 142, 15, kChild | WS_TABSTOP | WS_DISABLED},
                 {u"Static", IDC_STATUS, u"Address of bluetooth device", 7, 105, 142, 8, kChild | SS_CENTER | WS_GROUP},
                 {u"Button", IDC_TEST, u"Test vibrator", 7, 74, 142, 16, kChild | WS_TABSTOP},
             }},
            {IDD_BROKEN,
             false,
             WS_POPUP | WS_CAPTION,
             0,
             0,
             0,
             100,
             50,
             8,
             u"MS Sans Serif",
             u"Broken",
             {{u"ComboBox", 1, u"", 0, 0, 10, 10, kChild}}},
        },
        {{IDS_ABOUT, u"&Info über Probe..."}, {IDS_SOCKETS_FAILED, u"Fehler beim Initialisieren der Windows-Sockets."}},
        {{IDI_MAIN, {{32, 32, 8}, {16, 16, 8}}, u"Q"}},
        {{u"CEUX", u"HI_RES_AWARE", {1, 0}}},
    };
    return table;
}

}  // namespace quorrin::test
