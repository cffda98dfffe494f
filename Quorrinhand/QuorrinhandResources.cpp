// The handheld program's resources, marked German.
#include "Quorrinhand/QuorrinhandResources.h"

#include "Quorrinhand/resource.h"
#include "platform/framework/WinUser.h"

const platform::ResourceTable& QuorrinhandResources()
{
    using platform::DialogControl;
    static const platform::ResourceTable resources = {
    LANG_GERMAN_GERMANY,
    {{IDD_QUORRINHAND_DIALOG,
      false,
      0x90C00040,  // popup, visible, caption, font given
      0x80040000,  // the OK button in the title bar
      0, 0, 156, 129,
      8,
      u"MS Sans Serif",
      u"Quorrin? - Bluetooth edition",
      {
          DialogControl{u"Static", -1, u"Quorrin? - Bluetooth edition", 7, 8, 142, 13, 0x50020201},
          DialogControl{u"Button", IDC_START, u"Start server", 7, 28, 142, 16, 0x50010000},
          DialogControl{u"Button", IDC_STOP, u"Stop server", 7, 52, 142, 15, 0x58010000},
          DialogControl{u"Static", IDC_DEVICE_ADDRESS, u"Address of bluetooth device", 7, 105, 142, 8, 0x50020001},
          DialogControl{u"Button", IDC_TEST_VIBRATOR, u"Test vibrator", 7, 74, 142, 16, 0x50010000},
      }}},
    {{IDP_SOCKETS_INIT_FAILED, u"Fehler beim Initialisieren der Windows-Sockets."}},
    {{IDR_MAINFRAME,
      {{48, 48, 4}, {48, 48, 8}, {48, 48, 24}, {32, 32, 4}, {32, 32, 8}, {32, 32, 24}, {16, 16, 4}, {16, 16, 8},
       {16, 16, 24}},
      u"(\u2261)"}},
    {{u"CEUX", u"HI_RES_AWARE", {0x01, 0x00}}},
    };
    return resources;
}
