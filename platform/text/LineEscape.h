// One line of text for a reader that takes each line as one message (script output, a line on
// standard error): nothing in the text can end the line early or reach the terminal as a
// control sequence.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A backslash becomes "\\", a line break "\n", every other byte below 0x20 and 0x7F "\xNN"
// (upper-case hex), and so do both bytes of a C1 control character in UTF-8 (U+0080 to U+009F,
// which terminals may take as ESC sequences); every other byte, UTF-8 included, stays as it is.
std::string EscapedLine(std::string_view text);

}  // namespace platform
