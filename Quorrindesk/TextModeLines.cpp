#include "Quorrindesk/TextModeLines.h"

#include <cstring>
#include <vector>

namespace quorrindesk {

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kBlockSize = 128 * 1024;

// Cuts lines into reads and hands over their texts.
class ReadSplitter {
public:
    ReadSplitter(const LineHandler& onLine, std::string_view needle) : m_onLine(onLine), m_needle(needle) {}

    // Hands over the complete lines of block and returns what follows the last LF. A read is a
    // part of its line as it is in the file, so a line without the needle is passed over unseen.
    std::string_view HandOverLines(std::string_view block)
    {
        for (;;) {
            const std::size_t hit = Find(block);
            if (hit == block.npos) {
                return block.substr(StartOfLine(block, block.size()));
            }
            const std::size_t start = StartOfLine(block, hit);
            const std::size_t end = block.find('\n', hit);
            if (end == block.npos) {
                return block.substr(start);
            }
            std::string_view line = block.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            HandOverLine(line);
            block.remove_prefix(end + 1);
        }
    }

    // An unfinished line holds no LF, so a CR in it is ordinary unless it is the last byte, whose
    // successor is still unknown: the reads that end before that byte can go now.
    std::string_view HandOverWholeReads(std::string_view unfinished)
    {
        while (unfinished.size() > TEXT_MODE_READ_SIZE) {
            HandOverRead(unfinished.substr(0, TEXT_MODE_READ_SIZE));
            unfinished.remove_prefix(TEXT_MODE_READ_SIZE);
        }
        return unfinished;
    }

    // A line's bytes after the line end has been taken off.
    void HandOverLine(std::string_view line)
    {
        while (!line.empty()) {
            const std::string_view read = line.substr(0, TEXT_MODE_READ_SIZE);
            HandOverRead(read);
            line.remove_prefix(read.size());
        }
    }

private:
    static std::size_t StartOfLine(std::string_view block, std::size_t pos)
    {
        const std::size_t lineFeed = block.substr(0, pos).rfind('\n');
        return lineFeed == block.npos ? 0 : lineFeed + 1;
    }

    // Fast when the needle starts with a byte that is rare in the file; the last byte is the
    // cheap test of a candidate.
    std::size_t Find(std::string_view text) const
    {
        if (m_needle.empty()) {
            return 0;
        }
        for (std::size_t pos = 0; pos + m_needle.size() <= text.size(); ++pos) {
            const void* first = std::memchr(text.data() + pos, m_needle[0], text.size() - m_needle.size() - pos + 1);
            if (first == nullptr) {
                break;
            }
            pos = static_cast<std::size_t>(static_cast<const char*>(first) - text.data());
            const std::string_view candidate = text.substr(pos, m_needle.size());
            if (candidate.back() == m_needle.back() && candidate == m_needle) {
                return pos;
            }
        }
        return text.npos;
    }

    void HandOverRead(std::string_view read)
    {
        read = read.substr(0, read.find('\0'));
        if (!read.empty() && Find(read) != read.npos) {
            m_onLine(read);
        }
    }

    const LineHandler& m_onLine;
    const std::string_view m_needle;
};

}  // namespace

void ReadTextModeLines(const ByteSource& source, const LineHandler& onLine, std::string_view needle)
{
    ReadSplitter splitter(onLine, needle);
    std::vector<char> buffer(kBlockSize);
    std::size_t carried = 0;  // the start of an unfinished line, at most one read long
    for (bool ended = false; !ended;) {
        const std::size_t count = source(buffer.data() + carried, buffer.size() - carried);
        if (count == 0) {
            break;
        }
        std::string_view block(buffer.data(), carried + count);
        const auto endOfFile = block.find(kEndOfFile, carried);
        if (endOfFile != block.npos) {
            block = block.substr(0, endOfFile);
            ended = true;
        }
        const std::string_view unfinished = splitter.HandOverWholeReads(splitter.HandOverLines(block));
        std::memmove(buffer.data(), unfinished.data(), unfinished.size());
        carried = unfinished.size();
    }
    splitter.HandOverLine({buffer.data(), carried});
}

}  // namespace quorrindesk
