#include "Quorrindesk/BarcodeList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "Quorrindesk/MorseEncoder.h"
#include "Quorrindesk/TextModeLines.h"
#include "platform/text/CodePage.h"

namespace quorrindesk {

namespace {

constexpr char kFieldSeparator = '$';

// The next field of line from pos on; empty when there is none.
std::string_view NextField(std::string_view line, std::size_t& pos)
{
    const std::size_t start = std::min(line.find_first_not_of(kFieldSeparator, pos), line.size());
    pos = std::min(line.find(kFieldSeparator, start), line.size());
    return line.substr(start, pos - start);
}

// The list opened for reading, shared with any other reader or writer.
class ListFile {
public:
    explicit ListFile(LPCWSTR path)
    {
        // Opened without blocking and kept only when it is a regular file: a FIFO would wait for
        // a writer, a device would never end, and a folder cannot be opened as a file at all.
        m_fd = open(platform::ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat status {};
        if (m_fd >= 0 && (fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode))) {
            Close();
        }
    }
    ~ListFile() { Close(); }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    std::size_t Read(char* buffer, std::size_t capacity) const
    {
        for (;;) {
            const ssize_t count = read(m_fd, buffer, capacity);
            if (count >= 0) {
                return static_cast<std::size_t>(count);
            }
            if (errno != EINTR) {
                return 0;
            }
        }
    }

private:
    void Close()
    {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }

    int m_fd = -1;
};

// Only the last matching line counts, so the lines are matched as they are read and only that
// one is kept.
std::optional<BarcodeEntry> FindLastMatch(const ListFile& file, LPCWSTR barcode)
{
    const CBarcodeMatcher matcher(barcode);
    // A matching barcode follows a "$" in its line, so only the lines that hold "$" and its bytes
    // can match; "$" is rare in a list, which makes them quick to find.
    const std::string needle =
        matcher.MatchingBytes().empty() ? std::string() : kFieldSeparator + std::string(matcher.MatchingBytes());
    std::optional<BarcodeEntry> lastMatch;
    ReadTextModeLines([&file](char* buffer, std::size_t capacity) { return file.Read(buffer, capacity); },
                      [&matcher, &lastMatch](std::string_view line) {
                          std::string_view description;
                          std::string_view barcode;
                          if (SplitBarcodeLine(line, description, barcode) && matcher.Matches(barcode)) {
                              lastMatch = BarcodeEntry{std::string(barcode), std::string(description)};
                          }
                      },
                      needle);
    return lastMatch;
}

}  // namespace

bool SplitBarcodeLine(std::string_view line, std::string_view& description, std::string_view& barcode)
{
    std::size_t pos = 0;
    description = NextField(line, pos);
    barcode = NextField(line, pos);
    return !barcode.empty();
}

CBarcodeMatcher::CBarcodeMatcher(LPCWSTR fieldText)
{
    // The ANSI code page is a single-byte one: a text converts byte by byte, each byte to one code
    // unit. Comparing a barcode through the converted bytes is therefore comparing its converted
    // text. Byte 0 stays 0, which no field text holds.
    std::array<char, 255> everyByte{};
    for (std::size_t i = 0; i < everyByte.size(); ++i) {
        everyByte[i] = static_cast<char>(i + 1);
    }
    MultiByteToWideChar(CP_ACP, 0, everyByte.data(), static_cast<int>(everyByte.size()), m_wideOfByte.data() + 1,
                        static_cast<int>(everyByte.size()));
    while (m_fieldLength < MAX_FIELD_TEXT && fieldText[m_fieldLength] != 0) {
        m_fieldText[m_fieldLength] = fieldText[m_fieldLength];
        ++m_fieldLength;
    }
    FindMatchingBytes();
}

void CBarcodeMatcher::FindMatchingBytes()
{
    for (std::size_t i = 0; i < m_fieldLength; ++i) {
        int bytesFound = 0;
        for (std::size_t byte = 1; byte < m_wideOfByte.size(); ++byte) {
            if (m_wideOfByte[byte] == m_fieldText[i]) {
                m_matchingBytes[i] = static_cast<char>(byte);
                ++bytesFound;
            }
        }
        if (bytesFound != 1) {
            return;
        }
    }
    m_matchingLength = m_fieldLength;
}

bool CBarcodeMatcher::Matches(std::string_view barcode) const
{
    if (barcode.size() != m_fieldLength) {
        return false;
    }
    for (std::size_t i = 0; i < m_fieldLength; ++i) {
        if (m_wideOfByte[static_cast<unsigned char>(barcode[i])] != m_fieldText[i]) {
            return false;
        }
    }
    return true;
}

void EncodeProductName(std::string_view description, VibrationPattern& pattern)
{
    char upperCased[PATTERN_BUFFER_SIZE];
    const std::size_t length = std::min(description.size(), PATTERN_BUFFER_SIZE - 1);
    std::transform(description.begin(), description.begin() + static_cast<std::ptrdiff_t>(length), upperCased,
                   [](char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; });
    upperCased[length] = 0;

    WCHAR wDescrStr[PATTERN_BUFFER_SIZE];
    MultiByteToWideChar(CP_ACP, 0, upperCased, -1, wDescrStr, PATTERN_BUFFER_SIZE);
    WCHAR wMorseString[PATTERN_BUFFER_SIZE];
    EncodeMorse(wDescrStr, wMorseString);
    WideCharToMultiByte(CP_ACP, 0, wMorseString, -1, pattern, PATTERN_BUFFER_SIZE, nullptr, nullptr);
}

bool FindProductPattern(LPCWSTR listPath, LPCWSTR barcode, VibrationPattern& pattern)
{
    pattern[0] = 0;
    std::optional<BarcodeEntry> lastMatch;
    {
        const ListFile file(listPath);
        if (!file.IsOpen()) {
            return false;
        }
        lastMatch = FindLastMatch(file, barcode);
    }
    if (lastMatch) {
        EncodeProductName(lastMatch->description, pattern);
    }
    return true;
}

}  // namespace quorrindesk
