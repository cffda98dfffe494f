/*
 * Implements the two conversion calls and the UTF-8 helpers behind them. Both calls check their
 * arguments the same way, work out the source length, build the whole converted text in a vector,
 * and hand it to Deliver, which reports the size, copies it, or copies what fits and fails. Any
 * code page other than CP_UTF8 takes the 8-bit path, which maps one unit at a time through a
 * 32-entry table for 0x80 to 0x9F. The UTF-8 path goes through ToUtf8 and FromUtf8, which put
 * U+FFFD in place of malformed input instead of failing.
 */
#include "platform/text/CodePage.h"

#include <array>
#include <vector>

#include "platform/kernel/Kernel.h"

namespace {

// 0x80 to 0x9F of Windows-1252; the five unassigned bytes keep their own code point.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up become the code unit of the same value; only the 32 bytes in
// between look up the table, so 0x85 reads entry 5.
char16_t AnsiToWide(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : static_cast<char16_t>(byte);
}

// Bytes that keep their value map back directly; anything else is searched for in the table, and
// its index plus 0x80 gives the byte. Entries that hold their own value, such as 0x0081 at index
// 1, come back as the same byte. Returns false, leaving byte untouched, for a character found
// nowhere.
bool WideToAnsi(char16_t ch, char& byte)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        byte = static_cast<char>(ch);
        return true;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == ch) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Counts in source units. An explicit length is used as given; -1 scans to the zero and adds one
// for it, so the terminator is converted and counted too: "ab" gives 3.
template <typename From>
std::size_t LengthOf(const From* source, int sourceLength)
{
    if (sourceLength >= 0) {
        return static_cast<std::size_t>(sourceLength);
    }
    std::size_t length = 0;
    while (source[length] != 0) {
        ++length;
    }
    return length + 1;
}

// A destLength of 0 returns the full size and leaves dest untouched. Otherwise the smaller of the
// two sizes is copied; when more is needed than fits, the partial copy stays in dest and the
// result is 0. Five units into a 3-unit buffer write three and return 0. No terminator is added
// beyond what was converted.
template <typename To>
int Deliver(const std::vector<To>& converted, To* dest, int destLength)
{
    const int needed = static_cast<int>(converted.size());
    if (destLength == 0) {
        return needed;
    }
    const int count = needed < destLength ? needed : destLength;
    for (int i = 0; i < count; ++i) {
        dest[i] = converted[static_cast<std::size_t>(i)];
    }
    if (needed > destLength) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    return needed;
}

// A null dest is allowed only for a size query (destLength 0); every other failed check sets
// ERROR_INVALID_PARAMETER, and the caller returns 0.
bool ValidArguments(const void* source, int sourceLength, const void* dest, int destLength)
{
    if (source == nullptr || sourceLength == 0 || sourceLength < -1 || destLength < 0 ||
        (destLength > 0 && dest == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR source, int sourceLength, LPWSTR dest, int destLength)
{
    if (!ValidArguments(source, sourceLength, dest, destLength)) {
        return 0;
    }
    const std::size_t length = LengthOf(source, sourceLength);
    std::vector<WCHAR> converted;
    // UTF-8 converts the whole span at once, so the result size can differ from length; the table
    // path gives exactly one unit per byte.
    if (codePage == CP_UTF8) {
        const std::u16string wide = platform::FromUtf8(std::string_view(source, length));
        converted.assign(wide.begin(), wide.end());
    } else {
        converted.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            converted.push_back(AnsiToWide(static_cast<unsigned char>(source[i])));
        }
    }
    return Deliver(converted, dest, destLength);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR dest, int destLength,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    if (!ValidArguments(source, sourceLength, dest, destLength)) {
        return 0;
    }
    const std::size_t length = LengthOf(source, sourceLength);
    std::vector<char> converted;
    bool usedDefault = false;
    if (codePage == CP_UTF8) {
        const std::string narrow = platform::ToUtf8(std::u16string_view(source, length));
        converted.assign(narrow.begin(), narrow.end());
    } else {
        converted.reserve(length);
        for (std::size_t i = 0; i < length; ++i) {
            char byte = 0;
            if (!WideToAnsi(source[i], byte)) {
                // Only the first byte of defaultChar is used.
                byte = defaultChar != nullptr ? *defaultChar : '?';
                usedDefault = true;
            }
            converted.push_back(byte);
        }
    }
    // Written on both paths; on the CP_UTF8 path it is always FALSE, because only the table path
    // ever substitutes the default character.
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = usedDefault ? TRUE : FALSE;
    }
    return Deliver(converted, dest, destLength);
}

namespace platform {

// Joins a high surrogate with a following low one and encodes each code point in one to four
// bytes; a surrogate without its partner becomes U+FFFD, three bytes. For example, D83D DE00 gives
// 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

namespace {

// Length of the UTF-8 sequence that starts with lead, 0 for a byte that cannot lead one.
std::size_t SequenceLength(unsigned char lead)
{
    // 0xC0 and 0xC1 give 0 because every two-byte form they start is overlong, and 0xF5 and above
    // give 0 because they would pass 0x10FFFF; continuation bytes 0x80 to 0xBF give 0 as well.
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead < 0xE0) {
        return 2;
    }
    if (lead >= 0xE0 && lead < 0xF0) {
        return 3;
    }
    if (lead >= 0xF0 && lead < 0xF5) {
        return 4;
    }
    return 0;
}

// The smallest value that needs a sequence of that length; a smaller one is an overlong form.
char32_t SmallestValueOfLength(std::size_t length)
{
    // Indexed by sequence length; a length of 0 never reaches it, because FromUtf8 tests validity
    // first.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return smallest[length];
}

}  // namespace

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = SequenceLength(lead);
        // The lead byte keeps 8 - (length + 1) payload bits: for length 3 the mask is 0xFF >> 4 =
        // 0x0F.
        char32_t cp = length == 1 ? lead : (lead & (0xFF >> (length + 1)));
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Any fault emits one U+FFFD and moves on by a single byte only, so the following bytes
        // are decoded afresh: E0 80 80 is overlong (0 is below 0x800), giving three U+FFFD, since
        // each 0x80 cannot start a sequence.
        if (!valid || cp < SmallestValueOfLength(length) || (cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        // Code points above 0xFFFF are split into a high and a low surrogate.
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

}  // namespace platform
