#include "Quorrindesk/TextModeLines.h"

#include <cstring>
#include <vector>

namespace quorrindesk {

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::size_t kBlockSize = 64 * 1024;

// Cuts lines into reads and hands over their texts.
class ReadSplitter {
public:
    explicit ReadSplitter(const LineHandler& onLine) : m_onLine(onLine) {}

    // Only a block that holds a zero byte needs each read searched for one.
    void StartBlock(std::string_view block) { m_blockHoldsZero = block.find('\0') != block.npos; }

    // Hands over the complete lines of block and returns what follows the last LF.
    std::string_view HandOverLines(std::string_view block)
    {
        for (auto end = block.find('\n'); end != block.npos; end = block.find('\n')) {
            std::string_view line = block.substr(0, end);
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            HandOverLine(line);
            block.remove_prefix(end + 1);
        }
        return block;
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
    void HandOverRead(std::string_view read)
    {
        if (m_blockHoldsZero) {
            read = read.substr(0, read.find('\0'));
        }
        if (!read.empty()) {
            m_onLine(read);
        }
    }

    const LineHandler& m_onLine;
    bool m_blockHoldsZero = false;
};

}  // namespace

void ReadTextModeLines(const ByteSource& source, const LineHandler& onLine)
{
    ReadSplitter splitter(onLine);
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
        splitter.StartBlock(block);
        const std::string_view unfinished = splitter.HandOverWholeReads(splitter.HandOverLines(block));
        std::memmove(buffer.data(), unfinished.data(), unfinished.size());
        carried = unfinished.size();
    }
    splitter.StartBlock({buffer.data(), carried});
    splitter.HandOverLine({buffer.data(), carried});
}

}  // namespace quorrindesk
