/*
 * Keeps a grid of styled code-point cells and turns it into the bytes that draw it on a terminal.
 * Put and Fill write cells and drop anything that falls outside the grid. Render walks the rows:
 * it places each row by position, emits a style sequence only where the style changes, and writes
 * each character as UTF-8. CodePoints and FromCodePoints convert between UTF-16 text and code
 * points, so each code point takes exactly one cell. The cursor stays hidden unless ShowCursor has
 * placed it inside the grid.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// Covers the C0 controls below 0x20, DEL, and the C1 range up to 0x9F; Put draws each of these as
// "?".
bool IsControl(char32_t ch)
{
    return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

// Picks one to four bytes by range. For example, U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80
// | 0x29 = 0xA9.
void AppendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

// Every sequence starts with "0", which resets all attributes, and then adds one code per set bit.
// A cell therefore never inherits an attribute from the cell before it; kBold | kReverse gives
// "\x1b[0;1;7m".
std::string StyleSequence(std::uint8_t style)
{
    std::string sequence = "\x1b[0";
    const std::pair<std::uint8_t, const char*> codes[] = {
        {platform::kBold, ";1"}, {platform::kFaint, ";2"}, {platform::kUnderline, ";4"}, {platform::kReverse, ";7"}};
    for (const auto& [bit, code] : codes) {
        if ((style & bit) != 0) {
            sequence += code;
        }
    }
    return sequence + "m";
}

}  // namespace

namespace platform {

// A high surrogate followed by a low surrogate becomes one code point: D83D DE00 gives 0x10000 +
// (0x3D << 10) + 0x200 = 0x1F600. Any other surrogate unit, such as a high one at the end, becomes
// U+FFFD.
std::u32string CodePoints(std::u16string_view text)
{
    std::u32string points;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const bool high = unit >= 0xD800 && unit < 0xDC00;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            points += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else {
            points += unit >= 0xD800 && unit < 0xE000 ? U'\uFFFD' : static_cast<char32_t>(unit);
        }
    }
    return points;
}

std::u16string FromCodePoints(std::u32string_view points)
{
    std::u16string text;
    for (char32_t ch : points) {
        // Code points above the BMP are split back into a high and a low surrogate; all others
        // pass through as one unit.
        if (ch >= 0x10000) {
            text += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(ch);
        }
    }
    return text;
}

// Sizes below 1 are raised to 1, so the cell vector is never empty and At(0, 0) always exists.
Screen::Screen(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), cells_(static_cast<std::size_t>(width_ * height_))
{
}

void Screen::Put(int x, int y, std::u16string_view text, std::uint8_t style)
{
    // x advances for every code point, even off the screen, so text that starts at a negative x is
    // clipped at the left edge, not shifted right.
    for (char32_t ch : CodePoints(text)) {
        if (Inside(x, y)) {
            cells_[static_cast<std::size_t>(y * width_ + x)] = {IsControl(ch) ? U'?' : ch, style};
        }
        ++x;
    }
}

void Screen::Fill(int x, int y, int width, int height, char32_t character, std::uint8_t style)
{
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            if (Inside(column, row)) {
                cells_[static_cast<std::size_t>(row * width_ + column)] = {character, style};
            }
        }
    }
}

// Only stores the position; Render shows the cursor just when it is inside, so the initial (-1,
// -1) keeps it hidden.
void Screen::ShowCursor(int x, int y)
{
    cursorX_ = x;
    cursorY_ = y;
}

// At checks no bounds, so y must lie between 0 and Height() - 1.
std::u16string Screen::Row(int y) const
{
    std::u32string row;
    for (int x = 0; x < width_; ++x) {
        row += At(x, y).character;
    }
    return FromCodePoints(row);
}

std::string Screen::Render() const
{
    // The cursor is hidden first, so it does not wander across the screen while the rows are
    // written.
    std::string out = "\x1b[?25l";
    for (int y = 0; y < height_; ++y) {
        // Each row is placed by its 1-based position and starts plain, which keeps the local style
        // variable in step with the terminal.
        out += "\x1b[" + std::to_string(y + 1) + ";1H" + StyleSequence(kPlain);
        std::uint8_t style = kPlain;
        for (int x = 0; x < width_; ++x) {
            const Cell& cell = At(x, y);
            if (cell.style != style) {
                style = cell.style;
                out += StyleSequence(style);
            }
            AppendUtf8(out, cell.character);
        }
    }
    // Leaves the terminal plain after the frame; the cursor is then moved and shown only if
    // ShowCursor put it inside the grid.
    out += StyleSequence(kPlain);
    if (Inside(cursorX_, cursorY_)) {
        out += "\x1b[" + std::to_string(cursorY_ + 1) + ";" + std::to_string(cursorX_ + 1) + "H\x1b[?25h";
    }
    return out;
}

}  // namespace platform
