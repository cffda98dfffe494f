// A picture of the terminal, cell by cell, and the bytes that draw it. Every code point takes
// one cell; control characters are drawn as "?" so that no text can steer the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum CellStyle : std::uint8_t {
    kPlain = 0,
    kBold = 1,
    kFaint = 2,
    kUnderline = 4,
    kReverse = 8,
};

struct Cell {
    char32_t character = U' ';
    std::uint8_t style = kPlain;
};

class Screen {
public:
    Screen(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Writes text from (x, y) to the right, cut at the screen's edges.
    void Put(int x, int y, std::u16string_view text, std::uint8_t style);
    void Fill(int x, int y, int width, int height, char32_t character, std::uint8_t style);
    void ShowCursor(int x, int y);

    const Cell& At(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
    std::u16string Row(int y) const;
    // The whole picture, each row placed by position, the cursor last.
    std::string Render() const;

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_;
    int height_;
    std::vector<Cell> cells_;
    int cursorX_ = -1;
    int cursorY_ = -1;
};

// The code points of a UTF-16 text, a lone surrogate as U+FFFD, and back.
std::u32string CodePoints(std::u16string_view text);
std::u16string FromCodePoints(std::u32string_view points);

}  // namespace platform
