/*
 * Checks PaintScene, which draws a Scene onto a Screen of character cells, with a key-help status
 * line on the last row. A Scene holds dialogs and their controls, an open system menu and message
 * boxes. Dialog units map to cells at 4 across and 8 down, and each dialog is framed and centred.
 * DeskDialog builds the desktop's main dialog for most tests, and Row and Column read the painted
 * text back.
 */
#include <gtest/gtest.h>

#include "platform/framework/WinUser.h"
#include "platform/ui/ScenePainter.h"

namespace {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;
using platform::Scene;
using platform::Screen;

// Every test control is a visible child, and Control ORs its own style onto this.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

ControlView Control(ControlKind kind, int id, std::u16string text, short x, short y, short cx, short cy, DWORD style)
{
    return {kind, id, std::move(text), x, y, cx, cy, kChild | style, true, false, 0, nullptr};
}

// The desktop's main dialog: 319 x 134 dialog units, 80 x 17 cells, drawn in the middle of 100 x 30.
DialogView DeskDialog()
{
    DialogView view{reinterpret_cast<HWND>(1),
                    u"Quorrin? - Bluetooth edition",
                    WS_CAPTION | WS_SYSMENU,
                    0,
                    319,
                    134,
                    true,
                    false,
                    479,
                    218,
                    nullptr,
                    nullptr,
                    {},
                    {},
                    {},
                    true};
    view.controls = {
        Control(ControlKind::Button, IDOK, u"Manual sending of typed in barcode", 70, 92, 190, 20, BS_DEFPUSHBUTTON),
        Control(ControlKind::Static, -1, u"Quorrin? - Bluetooth edition", 7, 8, 304, 10, SS_CENTER),
        Control(ControlKind::Static, -1, u"Barcode", 8, 63, 134, 10, SS_LEFT),
        Control(ControlKind::Edit, 1002, u"", 142, 60, 169, 12, WS_BORDER),
    };
    view.systemMenu = {{false, SC_CLOSE, u"&Close"}, {true, 0, u""}, {false, 0x10, u"&Info über Quorrindesk..."}};
    return view;
}

std::u16string Row(const Screen& screen, int y)
{
    return screen.Row(y);
}

// The first cell at which the text stands, or -1.
int Column(const Screen& screen, int y, const std::u16string& text)
{
    const auto found = screen.Row(y).find(text);
    return found == std::u16string::npos ? -1 : static_cast<int>(found);
}

TEST(ScenePainter, DrawsTheDialogOneCellFor4x8DialogUnits)
{
    Scene scene;
    scene.dialogs = {DeskDialog()};
    scene.dialogs[0].controls[3].focused = true;
    scene.dialogs[0].controls[3].text = u"4711";
    scene.dialogs[0].controls[3].caret = 4;
    Screen screen(100, 30);
    platform::PaintScene(screen, scene);
    // 80 x 17 cells with its frame: the client starts at column 10, the caption is row 5.
    EXPECT_EQ(Column(screen, 5, u" Quorrin? - Bluetooth edition"), 9);
    // The frame is 80 + 2 = 82 columns wide, so centring it in 100 puts its left edge at (100 -
    // 82) / 2 = 9, and the caption bar starts there in reverse video.
    EXPECT_EQ(screen.At(9, 5).style, platform::kReverse);
    // Columns drop the remainder of x / 4. The centred static starts at 10 + 7 / 4 = 11 and spans
    // 304 / 4 = 76 cells, so the 28-character title starts 24 cells further in.
    EXPECT_EQ(Column(screen, 7, u"Quorrin? - Bluetooth edition"), 10 + 1 + (76 - 28) / 2);
    EXPECT_EQ(Column(screen, 14, u"Barcode"), 12);
    // The edit's x of 142 gives 35 cells, with the half cell dropped, and the caret at 4 shows as
    // an underscore just after 4711.
    EXPECT_EQ(Column(screen, 14, u"4711"), 10 + 142 / 4);
    EXPECT_EQ(screen.At(10 + 142 / 4 + 4, 14).character, U'_');
    const int button = Column(screen, 18, u"[ Manual sending of typed in barcode ]");
    EXPECT_GT(button, 0);
    // The default push button is bracketed and bold even without focus.
    EXPECT_EQ(screen.At(button, 18).style, platform::kBold);
    EXPECT_EQ(Row(screen, 29).substr(0, 16), u" Tab: next  Ente");
    EXPECT_NE(Row(screen, 29).find(u"Esc: cancel  F1: help  F10: menu"), std::u16string::npos);
    EXPECT_EQ(Row(screen, 29).find(u"Vibrator"), std::u16string::npos);
    // Caption row 5 plus 17 client rows puts the frame's bottom edge at row 23.
    EXPECT_EQ(Column(screen, 22, u"|"), 9);
    EXPECT_EQ(Column(screen, 23, u"----"), 9);

    const std::string frame = screen.Render();
    // Render ends by moving the terminal cursor to the caret, at 1-based row 15 and column 50, and
    // showing it.
    EXPECT_NE(frame.find("\x1b[15;" + std::to_string(10 + 142 / 4 + 4 + 1) + "H\x1b[?25h"), std::string::npos);
}

TEST(ScenePainter, ShowsFocusDisabledButtonsAndTheHandheldsCaptionAndVibrator)
{
    DialogView view{reinterpret_cast<HWND>(2),
                    u"Handheld",
                    WS_CAPTION,
                    WS_EX_CAPTIONOKBTN,
                    156,
                    129,
                    true,
                    false,
                    234,
                    210,
                    nullptr,
                    nullptr,
                    {},
                    {},
                    {},
                    false};
    view.controls = {Control(ControlKind::Button, 1000, u"Start server", 7, 28, 142, 16, WS_TABSTOP),
                     Control(ControlKind::Button, 1001, u"Stop server", 7, 52, 142, 15, WS_TABSTOP)};
    view.controls[0].enabled = false;
    view.controls[1].focused = true;
    Scene scene;
    scene.dialogs = {view};
    scene.handheld = true;
    scene.vibratorOn = true;
    Screen screen(80, 24);
    platform::PaintScene(screen, scene);
    // Rows add y / 8, rounded half up, below the caption: 28 / 8 = 3.5 gives 4 and 52 / 8 = 6.5
    // gives 7.
    const int caption = 2;
    EXPECT_NE(Row(screen, caption).find(u"[ok]"), std::u16string::npos);
    const int start = Column(screen, caption + 1 + 4, u"[ Start server ]");
    ASSERT_GE(start, 0);
    // A disabled button is faint, and the focused one is reversed.
    EXPECT_EQ(screen.At(start, caption + 1 + 4).style, platform::kFaint);
    const int stop = Column(screen, caption + 1 + 7, u"[ Stop server ]");
    ASSERT_GE(stop, 0);
    EXPECT_EQ(screen.At(stop, caption + 1 + 7).style, platform::kReverse);
    EXPECT_NE(Row(screen, 23).find(u"Esc: cancel  F2: ok"), std::u16string::npos) << "F1 does nothing here";
    // On 80 columns the 13-character vibrator text ends at the right edge.
    EXPECT_EQ(Row(screen, 23).substr(67), u"Vibrator: ON ");

    Screen narrow(60, 24);
    platform::PaintScene(narrow, scene);
    // On 60 columns the vibrator text follows the key help, two spaces after it.
    EXPECT_NE(Row(narrow, 23).find(u"F2: ok  Vib"), std::u16string::npos);
}

TEST(ScenePainter, MessageBoxesGoOverTheDialogsWithTheirLinesAndIcon)
{
    Scene scene;
    scene.dialogs = {DeskDialog()};
    scene.dialogs[0].controls[0].focused = true;
    // The escape in the text is not passed to the terminal; it is drawn as ?.
    scene.boxes = {{nullptr, u"Device could not be found - program is finished\nTechnical details:\n\x1b[2J", u"Error",
                    MB_OK | MB_ICONEXCLAMATION}};
    Screen screen(100, 30);
    platform::PaintScene(screen, scene);
    std::vector<std::u16string> rows;
    for (int y = 0; y < 30; ++y) {
        rows.push_back(Row(screen, y));
    }
    const auto line = [&](const std::u16string& text) {
        return std::find_if(rows.begin(), rows.end(),
                            [&](const std::u16string& row) { return row.find(text) != std::u16string::npos; }) -
               rows.begin();
    };
    // The exclamation icon puts (!) before the first line, later lines are indented four cells to
    // match, and the OK button stands one blank row below the text.
    const auto first = line(u"(!) Device could not be found - program is finished");
    EXPECT_LT(first, 30);
    EXPECT_EQ(line(u"    Technical details:"), first + 1);
    EXPECT_EQ(line(u"    ?[2J"), first + 2);
    EXPECT_EQ(line(u"[ OK ]"), first + 4);
    // The status line offers the box's keys instead of the dialog's.
    EXPECT_EQ(rows[29].substr(0, 10), u" Enter: OK");
    // Under a box the dialog's focus is not shown.
    const int button = Column(screen, 18, u"[ Manual");
    // The focused default button keeps the bold of an unfocused one instead of reverse video.
    EXPECT_EQ(screen.At(button, 18).style, platform::kBold);
}

TEST(ScenePainter, LongBoxTextsAreWrappedToTheScreen)
{
    Scene scene;
    scene.boxes = {{nullptr, u"File " + std::u16string(100, u'x') + u" was not found", u"Quorrindesk", MB_OK}};
    Screen screen(40, 12);
    platform::PaintScene(screen, scene);
    int xs = 0;
    for (int y = 0; y < 12; ++y) {
        const std::u16string row = Row(screen, y);
        xs += static_cast<int>(std::count(row.begin(), row.end(), u'x'));
        // Every row keeps the screen's width and all 100 x's are drawn, so wrapping loses no
        // character.
        EXPECT_EQ(row.size(), 40u);
    }
    EXPECT_EQ(xs, 100);
}

TEST(ScenePainter, TheSystemMenuListsItsItemsWithTheSelectedOneMarked)
{
    Scene scene;
    scene.dialogs = {DeskDialog()};
    // The third item, counting the separator, is the selected one.
    scene.menu = platform::OpenSystemMenu{reinterpret_cast<HWND>(1), 2};
    Screen screen(100, 30);
    platform::PaintScene(screen, scene);
    // The menu opens just under the caption with its frame at column 9, and the separator is drawn
    // as a line.
    EXPECT_EQ(Column(screen, 6, u"| Close "), 9);
    EXPECT_EQ(Column(screen, 7, u"|---"), 9);
    const int about = Column(screen, 8, u" Info über Quorrindesk... ");
    // The selected item is reversed with its & removed, and the others stay plain.
    EXPECT_EQ(about, 10);
    EXPECT_EQ(screen.At(about, 8).style, platform::kReverse);
    EXPECT_EQ(screen.At(about, 6).style, platform::kPlain);
}

TEST(ScenePainter, AMinimisedDialogIsABarWithTheIconItPainted)
{
    Scene scene;
    scene.dialogs = {DeskDialog()};
    scene.dialogs[0].iconic = true;
    Screen screen(100, 30);
    platform::PaintScene(screen, scene);
    // A minimised dialog becomes a bar on the row above the status line, and its controls are not
    // drawn.
    EXPECT_EQ(Row(screen, 28).substr(0, 32), u"[] Quorrin? - Bluetooth edition ");
    EXPECT_EQ(Column(screen, 14, u"Barcode"), -1);
}

TEST(ScenePainter, MnemonicsAreNotShown)
{
    EXPECT_EQ(platform::WithoutMnemonics(u"&Info über Quorrindesk..."), u"Info über Quorrindesk...");
    // A single & is dropped, && gives one &, and a trailing & stays.
    EXPECT_EQ(platform::WithoutMnemonics(u"Salt && Pepper&"), u"Salt & Pepper&");
}

}  // namespace
