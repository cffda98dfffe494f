// The handheld program's resources, marked German.
#include "Quorrinhand/QuorrinhandResources.h"

#include "Quorrinhand/resource.h"
#include "platform/framework/WinUser.h"

namespace {

// Every control is a visible child of the dialog.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
// Push buttons also take the Tab key. Static controls carry no tab stop, so Tab moves Start, Stop,
// Test vibrator in template order.
constexpr DWORD BUTTON = CHILD | BS_PUSHBUTTON | WS_TABSTOP;

}  // namespace

const platform::ResourceTable& QuorrinhandResources()
{
    using platform::DialogControl;
    // One German dialog, one string, one icon and one custom resource, built once on first call
    // and returned by reference from then on.
    static const platform::ResourceTable resources = {
        LANG_GERMAN_GERMANY,
        {{IDD_QUORRINHAND_DIALOG,
          false,
          WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_SETFONT,
          WS_EX_CAPTIONOKBTN | WS_EX_APPWINDOW,
          0,
          0,
          156,
          129,
          8,
          u"MS Sans Serif",
          u"Quorrin? - Bluetooth edition",
          {
              DialogControl{u"Static", -1, u"Quorrin? - Bluetooth edition", 7, 8, 142, 13,
                            CHILD | SS_CENTER | SS_CENTERIMAGE | WS_GROUP},
              DialogControl{u"Button", IDC_START, u"Start server", 7, 28, 142, 16, BUTTON},
              DialogControl{u"Button", IDC_STOP, u"Stop server", 7, 52, 142, 15, BUTTON | WS_DISABLED},
              DialogControl{u"Static", IDC_DEVICE_ADDRESS, u"Address of bluetooth device", 7, 105, 142, 8,
                            CHILD | SS_CENTER | WS_GROUP},
              DialogControl{u"Button", IDC_TEST_VIBRATOR, u"Test vibrator", 7, 74, 142, 16, BUTTON},
          }}},
        {{IDP_SOCKETS_INIT_FAILED, u"Fehler beim Initialisieren der Windows-Sockets."}},
        {{IDR_MAINFRAME,
          {{48, 48, 4},
           {48, 48, 8},
           {48, 48, 24},
           {32, 32, 4},
           {32, 32, 8},
           {32, 32, 24},
           {16, 16, 4},
           {16, 16, 8},
           {16, 16, 24}},
          u"(\u2261)"}},
        {{u"CEUX", u"HI_RES_AWARE", {0x01, 0x00}}},
    };
    return resources;
}
