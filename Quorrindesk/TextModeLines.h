// Reading a text file the way the desktop's C run time reads one that was opened in text mode,
// over bytes read in binary.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace quorrindesk {

// Fills at most capacity bytes of buffer with the next bytes of a file and says how many;
// 0 at the end of the file. A read error counts as the end.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t capacity)>;
using LineHandler = std::function<void(std::string_view text)>;

// The longest read: what fgets(line, 256, file) takes at most.
inline constexpr std::size_t TEXT_MODE_READ_SIZE = 255;

// Hands every read of the file to onLine, in order, as fgets(line, 256, file) makes them on a
// file opened in text mode: a CR LF pair is read as one LF and any other CR is an ordinary byte;
// Ctrl-Z (0x1A) ends the file and nothing after it is read; a line longer than 255 bytes comes
// in reads of 255 bytes, its line end with the last. Each read arrives as the text that its
// zero-terminated buffer holds without the LF, so it ends at a zero byte in the file; reads that
// hold no text are passed over, and so are those that do not hold the bytes of needle.
void ReadTextModeLines(const ByteSource& source, const LineHandler& onLine, std::string_view needle = {});

}  // namespace quorrindesk
