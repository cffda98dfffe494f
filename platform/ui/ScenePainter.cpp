/*
 * Paints a Scene onto a Screen back to front: a blanked screen, each dialog, the open system menu,
 * the message boxes and last the keys row, so later layers cover earlier ones. Dialog and control
 * sizes become cells by dividing by four across and eight down; FrameOf places the client area and
 * each control is laid into it from its own position. Text widths are counted in code points, not
 * UTF-16 units.
 */
#include "platform/ui/ScenePainter.h"

#include <algorithm>

#include "platform/framework/Resources.h"
#include "platform/framework/WinUser.h"

namespace {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;
using platform::Screen;

// The dialog's client area in cells; the caption is the row above, the frame around it.
struct Frame {
    int left;
    int top;
    int width;
    int height;
};

int Length(std::u16string_view text)
{
    return static_cast<int>(platform::CodePoints(text).size());
}

std::u16string Cut(std::u16string_view text, int cells)
{
    const std::u32string points = platform::CodePoints(text);
    return platform::FromCodePoints(
        std::u32string_view(points).substr(0, static_cast<std::size_t>(std::max(cells, 0))));
}

Frame FrameOf(const DialogView& view, const Screen& screen)
{
    // Sizes round up; on an 80 by 25 screen cx 200 and cy 100 give 50 by 13 cells at left 15 and
    // top 5, the - 1 keeping the keys row free and the - 2 making room for the frame.
    const int width = std::max(1, (view.cx + 3) / 4);
    const int height = std::max(1, (view.cy + 7) / 8);
    const int left = std::max(0, (screen.Width() - width - 2) / 2) + 1;
    const int top = std::max(0, (screen.Height() - 1 - height - 2) / 2) + 1;
    return {left, top, width, height};
}

std::u16string IconPicture(HICON icon)
{
    const platform::IconGroup* group = platform::IconGroupOf(icon);
    return group != nullptr ? group->picture : u"";
}

void PaintButton(Screen& screen, const ControlView& control, int x, int y, int width, bool active)
{
    const std::u16string label = platform::WithoutMnemonics(control.text);
    std::u16string shown = u"[ " + label + u" ]";
    if (Length(shown) > width) {
        // A label too long for "[ label ]" drops the inner spaces and is cut: "Cancel" in 6 cells
        // shows "[Canc]".
        shown = Cut(u"[" + label, width - 1) + u"]";
    }
    std::uint8_t style = control.enabled ? platform::kPlain : platform::kFaint;
    // The default button is bold, and the focused one is reversed only in the active dialog.
    if ((control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        style |= platform::kBold;
    }
    if (control.focused && active) {
        style |= platform::kReverse;
    }
    screen.Put(x + std::max(0, (width - Length(shown)) / 2), y, shown, style);
}

// The field scrolls sideways to keep the caret in sight.
void PaintEdit(Screen& screen, const ControlView& control, int x, int y, int width, bool active)
{
    // The caret is an index into the UTF-16 text, turned here into a count of code points.
    const int caret = Length(std::u16string_view(control.text).substr(0, std::min(control.caret, control.text.size())));
    // Scrolls so the caret sits in the last cell once it would pass the right edge: width 10 and
    // caret 15 give start 6 and the cursor at x + 9.
    const int start = std::max(0, caret - (width - 1));
    const std::u32string points = platform::CodePoints(control.text);
    const std::uint8_t style = control.enabled ? platform::kPlain : platform::kFaint;
    screen.Fill(x, y, width, 1, U'_', style);
    const auto visible = std::u32string_view(points).substr(std::min(points.size(), static_cast<std::size_t>(start)),
                                                            static_cast<std::size_t>(width));
    screen.Put(x, y, platform::FromCodePoints(visible), style);
    if (control.focused && active) {
        screen.ShowCursor(x + caret - start, y);
    }
}

void PaintStatic(Screen& screen, const ControlView& control, int x, int y, int width)
{
    if ((control.style & SS_TYPEMASK) == SS_ICON) {
        screen.Put(x, y, IconPicture(control.image), platform::kPlain);
        return;
    }
    const std::u16string text =
        Cut((control.style & SS_NOPREFIX) != 0 ? control.text : platform::WithoutMnemonics(control.text), width);
    const DWORD align = control.style & SS_TYPEMASK;
    // Centred and right-aligned texts are placed by their cut length, so the offset is never
    // negative.
    const int offset = align == SS_CENTER ? (width - Length(text)) / 2 : align == SS_RIGHT ? width - Length(text) : 0;
    screen.Put(x + offset, y, text, control.enabled ? platform::kPlain : platform::kFaint);
}

void PaintControl(Screen& screen, const Frame& frame, const ControlView& control, bool active)
{
    if ((control.style & WS_VISIBLE) == 0) {
        return;
    }
    const int x = frame.left + control.x / 4;
    // A control takes the row of its vertical middle, clamped into the client area.
    const int y = frame.top + std::clamp((control.y + control.cy / 2) / 8, 0, frame.height - 1);
    // Right edge rounded up minus left rounded down: x 10 and cx 50 give 15 - 2 = 13 cells, and
    // never fewer than one.
    const int width = std::max(1, (control.x + control.cx + 3) / 4 - control.x / 4);
    switch (control.kind) {
    case ControlKind::Button:
        PaintButton(screen, control, x, y, width, active);
        break;
    case ControlKind::Edit:
        PaintEdit(screen, control, x, y, width, active);
        break;
    case ControlKind::Static:
        PaintStatic(screen, control, x, y, width);
        break;
    }
}

void PaintCaption(Screen& screen, const DialogView& view, int left, int y, int width)
{
    const std::uint8_t style = view.enabled ? platform::kReverse : platform::kFaint;
    screen.Fill(left, y, width, 1, U' ', style);
    // The caption starts one cell in and is cut to leave both border cells; "[ok]" takes the four
    // cells before the last.
    screen.Put(left + 1, y, Cut(view.caption, width - 2), style);
    if ((view.exStyle & WS_EX_CAPTIONOKBTN) != 0) {
        screen.Put(left + width - 5, y, u"[ok]", style | platform::kBold);
    }
}

// A minimised dialog is a bar at the bottom with the icon it painted.
void PaintMinimised(Screen& screen, const DialogView& view)
{
    // The icon of the first painted entry wins over the small icon; the bar sits on the row just
    // above the keys row.
    const HICON icon = !view.painted.empty() ? view.painted.front().icon : view.smallIcon;
    const std::u16string bar = u"[" + IconPicture(icon) + u"] " + view.caption + u" ";
    screen.Put(0, screen.Height() - 2, bar, platform::kReverse);
}

void PaintDialog(Screen& screen, const DialogView& view, bool active)
{
    if (view.iconic) {
        PaintMinimised(screen, view);
        return;
    }
    const Frame frame = FrameOf(view, screen);
    PaintCaption(screen, view, frame.left - 1, frame.top - 1, frame.width + 2);
    screen.Fill(frame.left - 1, frame.top, 1, frame.height, U'|', platform::kPlain);
    screen.Fill(frame.left + frame.width, frame.top, 1, frame.height, U'|', platform::kPlain);
    // The client area is blanked after the side bars, so controls, painted last, land on blank
    // cells.
    screen.Fill(frame.left, frame.top, frame.width, frame.height, U' ', platform::kPlain);
    screen.Fill(frame.left - 1, frame.top + frame.height, frame.width + 2, 1, U'-', platform::kPlain);
    for (const ControlView& control : view.controls) {
        PaintControl(screen, frame, control, active);
    }
}

void PaintBoxFrame(Screen& screen, int left, int top, int width, int height)
{
    screen.Fill(left, top, width, height, U' ', platform::kPlain);
    screen.Fill(left, top, 1, height, U'|', platform::kPlain);
    screen.Fill(left + width - 1, top, 1, height, U'|', platform::kPlain);
    screen.Fill(left, top + height - 1, width, 1, U'-', platform::kPlain);
    screen.Put(left, top + height - 1, u"+", platform::kPlain);
    screen.Put(left + width - 1, top + height - 1, u"+", platform::kPlain);
}

void PaintSystemMenu(Screen& screen, const DialogView& view, std::size_t selected)
{
    int width = 0;
    for (const auto& item : view.systemMenu) {
        // Each item needs its label, a space on each side and two border cells.
        width = std::max(width, Length(platform::WithoutMnemonics(item.text)) + 4);
    }
    const int height = static_cast<int>(view.systemMenu.size()) + 1;
    const Frame frame = FrameOf(view, screen);
    // For a minimised dialog the menu opens above its bar; otherwise it covers the top left of the
    // client area and leaves the caption visible.
    const int left = view.iconic ? 0 : frame.left - 1;
    const int top = view.iconic ? std::max(0, screen.Height() - 2 - height) : frame.top;
    PaintBoxFrame(screen, left, top, width, height);
    for (std::size_t i = 0; i < view.systemMenu.size(); ++i) {
        const auto& item = view.systemMenu[i];
        const int y = top + static_cast<int>(i);
        if (item.separator) {
            screen.Fill(left + 1, y, width - 2, 1, U'-', platform::kPlain);
            continue;
        }
        const std::u16string label = u" " + platform::WithoutMnemonics(item.text) + u" ";
        screen.Fill(left + 1, y, width - 2, 1, U' ', i == selected ? platform::kReverse : platform::kPlain);
        screen.Put(left + 1, y, label, i == selected ? platform::kReverse : platform::kPlain);
    }
}

std::u16string IconMark(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return u"(X) ";
    case MB_ICONQUESTION:
        return u"(?) ";
    case MB_ICONEXCLAMATION:
        return u"(!) ";
    case MB_ICONASTERISK:
        return u"(i) ";
    default:
        return u"";
    }
}

// The box's text in lines that fit, its line breaks kept.
std::vector<std::u16string> Wrap(const std::u16string& text, int width)
{
    width = std::max(width, 1);
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (true) {
        // Each line break starts a new line, and a longer line is split into pieces of width code
        // points; an empty line still yields one empty piece, so "abcdefg\n" at width 3 gives
        // "abc", "def", "g" and "".
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        std::u16string line = text.substr(start, end - start);
        do {
            const std::u16string piece = Cut(line, width);
            lines.push_back(piece);
            line.erase(0, piece.size());
        } while (!line.empty());
        if (end == text.size()) {
            return lines;
        }
        start = end + 1;
    }
}

void PaintMessageBox(Screen& screen, const platform::MessageBoxRequest& box, int depth)
{
    const std::u16string mark = IconMark(box.type);
    // The box may use all but six columns, and never fewer than eight.
    const int limit = std::max(8, screen.Width() - 6);
    int inner = std::max(Length(box.caption) + 2, 6);
    // Two passes: wrapping at the widest allowed text finds the longest line, so the box shrinks
    // to fit short text, and the second wrap uses the final inner width.
    for (const auto& line : Wrap(box.text, limit - Length(mark))) {
        inner = std::max(inner, Length(mark) + Length(line));
    }
    inner = std::min(inner, limit);
    const std::vector<std::u16string> lines = Wrap(box.text, inner - Length(mark));
    // Width adds a border and a space on each side; height adds the title row, a blank row, the
    // button row and the bottom border.
    const int width = inner + 4;
    const int height = static_cast<int>(lines.size()) + 4;
    // Each deeper box moves one cell down and right, so stacked boxes stay visible.
    const int left = std::max(0, (screen.Width() - width) / 2 + depth);
    const int top = std::max(0, (screen.Height() - 1 - height) / 2 + depth);
    PaintBoxFrame(screen, left, top, width, height);
    screen.Fill(left, top, width, 1, U' ', platform::kReverse);
    screen.Put(left + 1, top, Cut(box.caption, width - 2), platform::kReverse);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Lines after the first are indented by the mark's width so the text stays aligned.
        const std::u16string prefix = i == 0 ? mark : std::u16string(mark.size(), u' ');
        screen.Put(left + 2, top + 1 + static_cast<int>(i), prefix + lines[i], platform::kPlain);
    }
    screen.Put(left + (width - 6) / 2, top + height - 2, u"[ OK ]", platform::kReverse);
}

std::u16string KeysLine(const platform::Scene& scene)
{
    // A message box takes all keys, then an open menu, then the top dialog.
    if (!scene.boxes.empty()) {
        return u" Enter: OK";
    }
    if (scene.menu) {
        return u" Up/Down: choose  Enter: select  Esc: close";
    }
    std::u16string keys = u" Tab: next  Enter: press  Esc: cancel";
    if (!scene.dialogs.empty() && scene.dialogs.back().help) {
        keys += u"  F1: help";
    }
    if (!scene.dialogs.empty() && !scene.dialogs.back().systemMenu.empty()) {
        keys += u"  F10: menu";
    }
    if (!scene.dialogs.empty() && (scene.dialogs.back().exStyle & WS_EX_CAPTIONOKBTN) != 0) {
        keys += u"  F2: ok";
    }
    return keys;
}

}  // namespace

namespace platform {

std::u16string WithoutMnemonics(std::u16string_view text)
{
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An ampersand is dropped and the next character kept whatever it is: "Sa&ve" shows
        // "Save", "&&" shows "&", and a trailing "&" stays.
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

void PaintScene(Screen& screen, const Scene& scene)
{
    screen.Fill(0, 0, screen.Width(), screen.Height(), U' ', kPlain);
    for (std::size_t i = 0; i < scene.dialogs.size(); ++i) {
        // Only the last dialog is active, and only while no box or menu is open.
        PaintDialog(screen, scene.dialogs[i], i + 1 == scene.dialogs.size() && scene.boxes.empty() && !scene.menu);
    }
    if (scene.menu) {
        for (const DialogView& view : scene.dialogs) {
            if (view.handle == scene.menu->dialog) {
                PaintSystemMenu(screen, view, scene.menu->selected);
            }
        }
    }
    for (std::size_t i = 0; i < scene.boxes.size(); ++i) {
        PaintMessageBox(screen, scene.boxes[i], static_cast<int>(i));
    }
    const int bottom = screen.Height() - 1;
    screen.Fill(0, bottom, screen.Width(), 1, U' ', kReverse);
    const std::u16string keys = KeysLine(scene);
    screen.Put(0, bottom, keys, kReverse);
    if (scene.handheld) {
        const std::u16string vibrator = scene.vibratorOn ? u"Vibrator: ON " : u"Vibrator: off ";
        // Right-aligned, but never closer than two cells after the keys text.
        const int x = std::max(screen.Width() - Length(vibrator), Length(keys) + 2);
        screen.Put(x, bottom, vibrator, kReverse | (scene.vibratorOn ? kBold : 0));
    }
}

}  // namespace platform
