// The desktop program's resources, marked German.
#include <string_view>

#include "Quorrindesk/resource.h"
#include "platform/framework/Resources.h"
#include "platform/framework/WinUser.h"

namespace {

using platform::DialogControl;

// Every control is created as a visible child.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
// Both dialogs share this frame; with DS_SETFONT the dialog takes the face and size given in its
// entry, and the main dialog adds WS_VISIBLE to it.
constexpr DWORD DIALOG_FRAME = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS;
constexpr BYTE DEFAULT_CHARSET = 1;

// Copies the bytes as they are, with no terminator added.
std::vector<BYTE> TextBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The main dialog's only button has the id IDOK, so clicking it runs OnBnClickedOk and sends
// rather than closes the dialog. The edit control scrolls sideways, so a barcode may be longer
// than the visible field. Only the About box and the strings are in German, while the main
// dialog's texts are English.
const platform::ResourceTable kResources = {
    LANG_GERMAN_GERMANY,
    {
        {IDD_ABOUTBOX,
         true,
         DIALOG_FRAME,
         0,
         0,
         0,
         170,
         62,
         8,
         u"MS Shell Dlg",
         u"Info über Quorrindesk",
         {
             DialogControl{u"Static", IDC_STATIC, u"", 14, 14, 21, 20, CHILD | SS_ICON, 0, IDR_MAINFRAME},
             DialogControl{u"Static", IDC_STATIC, u"Quorrindesk, Version 1.0", 42, 14, 114, 8,
                           CHILD | SS_LEFT | SS_NOPREFIX | WS_GROUP},
             DialogControl{u"Static", IDC_STATIC, u"Barcodes felt as Morse code", 42, 26, 114, 8,
                           CHILD | SS_LEFT | WS_GROUP},
             DialogControl{u"Button", IDOK, u"OK", 113, 41, 50, 14, CHILD | BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
         },
         0,
         0,
         DEFAULT_CHARSET},
        {IDD_QUORRINDESK_DIALOG,
         true,
         DIALOG_FRAME | WS_VISIBLE,
         WS_EX_APPWINDOW,
         0,
         0,
         319,
         134,
         8,
         u"MS Shell Dlg",
         u"Quorrin? - Bluetooth edition",
         {
             DialogControl{u"Button", IDOK, u"Manual sending of typed in barcode", 70, 92, 190, 20,
                           CHILD | BS_DEFPUSHBUTTON | WS_TABSTOP},
             DialogControl{u"Static", IDC_STATIC, u"Quorrin? - Bluetooth edition", 7, 8, 304, 10,
                           CHILD | SS_CENTER | WS_GROUP},
             DialogControl{u"Static", IDC_STATIC, u"Barcode", 8, 63, 134, 10, CHILD | SS_LEFT | WS_GROUP},
             DialogControl{u"Edit", IDC_BARCODE, u"", 142, 60, 169, 12,
                           CHILD | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
         },
         0,
         0,
         DEFAULT_CHARSET},
    },
    {
        {IDS_ABOUTBOX, u"&Info über Quorrindesk..."},
        {IDP_SOCKETS_INIT_FAILED, u"Fehler beim Initialisieren der Windows-Sockets."},
    },
    {{IDR_MAINFRAME, {{48, 48, 32}, {32, 32, 32}, {16, 16, 32}}, u"|Q|"}},
    {
        {u"VERSION", u"1",
         TextBytes("FileVersion=1.0.0.1\nProductVersion=1.0.0.1\nOriginalFilename=Quorrindesk.exe\n")},
        {u"MANIFEST", u"1", TextBytes("requestedExecutionLevel=asInvoker\nuiAccess=false\ncommonControls=6.0\n")},
    },
};

// Built during static initialisation; kResources is defined above it in the same file, so it is
// always initialised first.
const platform::ResourceRegistration kRegistration(kResources);

}  // namespace
