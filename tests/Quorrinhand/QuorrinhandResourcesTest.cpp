// The handheld's resources as the user meets them: every caption, text, id, position and state.
#include <gtest/gtest.h>

#include "Quorrinhand/QuorrinhandResources.h"
#include "tests/support/ResourceRows.h"

namespace {

// TableRows gives one row per resource item in table order. A control row gives its class, id,
// text, position and size, then its state flags, so any change to a caption, id, place or state
// shows as a row mismatch.
TEST(HandheldResources, AreThoseTheProgramWasDesignedWith)
{
    // The icon row lists each image as width, height and bits per pixel, nine images in all.
    const std::vector<std::string> expected = {
        "language 1031",
        "dialog 102 \"Quorrin? - Bluetooth edition\" at 0,0 size 156x129 popup visible caption setfont ex captionok "
        "appwindow",
        "font MS Sans Serif 8 weight 0 italic 0 charset 0",
        "Static -1 \"Quorrin? - Bluetooth edition\" at 7,8 size 142x13 child visible group centre middle",
        "Button 1000 \"Start server\" at 7,28 size 142x16 child visible tabstop",
        "Button 1001 \"Stop server\" at 7,52 size 142x15 child visible disabled tabstop",
        "Static 1005 \"Address of bluetooth device\" at 7,105 size 142x8 child visible group centre",
        "Button 1006 \"Test vibrator\" at 7,74 size 142x16 child visible tabstop",
        "string 103 \"Fehler beim Initialisieren der Windows-Sockets.\"",
        "icon 128 \"(\u2261)\" 48x48x4 48x48x8 48x48x24 32x32x4 32x32x8 32x32x24 16x16x4 16x16x8 16x16x24",
        "custom CEUX/HI_RES_AWARE 1 0",
    };
    EXPECT_EQ(quorrin::test::TableRows(QuorrinhandResources()), expected);
}

// The template's numbers as the design gives them, so that a wrong style constant shows.
TEST(HandheldResources, TheDialogsNumbersAreTheDesignedOnes)
{
    // ASSERT stops the test before dialogs[0] is read when there is no single dialog.
    ASSERT_EQ(QuorrinhandResources().dialogs.size(), 1u);
    // The stop button's style differs from the start button's only in the flag that the first test
    // lists as disabled. The other rows give the styles in eight hex digits, so a single wrong bit
    // shows.
    EXPECT_EQ(quorrin::test::DialogNumbers(QuorrinhandResources().dialogs[0]),
              (std::vector<std::string>{
                  "dialog 102 style 0x90C00040 ex 0x80040000 at 0,0 size 156x129",
                  "-1 style 0x50020201 ex 0x00000000 at 7,8 size 142x13",
                  "1000 style 0x50010000 ex 0x00000000 at 7,28 size 142x16",
                  "1001 style 0x58010000 ex 0x00000000 at 7,52 size 142x15",
                  "1005 style 0x50020001 ex 0x00000000 at 7,105 size 142x8",
                  "1006 style 0x50010000 ex 0x00000000 at 7,74 size 142x16",
              }));
}

}  // namespace
