/*
 * Wide-string calls over zero-terminated UTF-16 arrays: both comparisons run one loop that maps
 * each character first, case folding comes from UpperCaseOf, and every bounded copy, lstrcpynW's
 * included, goes through BoundedCopy.
 */
#include "platform/text/WideText.h"

int lstrlenW(LPCWSTR text)
{
    if (text == nullptr) {
        return 0;
    }
    int length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// Subtracts 0x20 for ASCII a to z and for Latin-1 0xE0 to 0xFE except the division sign 0xF7; 0xFF
// goes to U+0178. All else, 0xDF included, comes back unchanged.
WCHAR UpperCaseOf(WCHAR ch)
{
    if (ch >= u'a' && ch <= u'z') {
        return static_cast<WCHAR>(ch - 0x20);
    }
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) {
        return static_cast<WCHAR>(ch - 0x20);
    }
    if (ch == 0xFF) {
        return 0x178;
    }
    return ch;
}

namespace {

template <typename Map>
int CompareWith(LPCWSTR a, LPCWSTR b, Map map)
{
    // Returns at the first differing mapped pair, or 0 at a terminator both share;
    // lstrcmpiW("abc", "ABD") stops at C against D and gives -1.
    for (;; ++a, ++b) {
        const int left = map(*a);
        const int right = map(*b);
        if (left != right) {
            return left < right ? -1 : 1;
        }
        if (left == 0) {
            return 0;
        }
    }
}

}  // namespace

int lstrcmpW(LPCWSTR a, LPCWSTR b)
{
    return CompareWith(a, b, [](WCHAR ch) { return static_cast<int>(ch); });
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b)
{
    return CompareWith(a, b, [](WCHAR ch) { return static_cast<int>(UpperCaseOf(ch)); });
}

LPWSTR lstrcpynW(LPWSTR dest, LPCWSTR source, int count)
{
    if (count <= 0) {
        return dest;
    }
    StringCchCopyW(dest, static_cast<std::size_t>(count), source);
    return dest;
}

LPWSTR CharUpperW(LPWSTR text)
{
    for (LPWSTR p = text; *p != 0; ++p) {
        *p = UpperCaseOf(*p);
    }
    return text;
}

namespace {

template <typename Char>
HRESULT BoundedCopy(Char* dest, std::size_t cchDest, const Char* source)
{
    if (dest == nullptr || cchDest == 0) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    std::size_t i = 0;
    for (; source != nullptr && source[i] != 0; ++i) {
        // The cut happens once only the terminator's slot is left: with cchDest 4 and "hello",
        // dest holds "hel" and the call reports the cut.
        if (i + 1 == cchDest) {
            dest[i] = 0;
            return STRSAFE_E_INSUFFICIENT_BUFFER;
        }
        dest[i] = source[i];
    }
    dest[i] = 0;
    return S_OK;
}

}  // namespace

HRESULT StringCchCopyW(LPWSTR dest, std::size_t cchDest, LPCWSTR source)
{
    return BoundedCopy(dest, cchDest, source);
}

HRESULT StringCchCopyA(LPSTR dest, std::size_t cchDest, LPCSTR source)
{
    return BoundedCopy(dest, cchDest, source);
}

HRESULT StringCchCatW(LPWSTR dest, std::size_t cchDest, LPCWSTR source)
{
    if (dest == nullptr || cchDest == 0) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    std::size_t length = 0;
    while (length < cchDest && dest[length] != 0) {
        ++length;
    }
    // No terminator inside cchDest means dest holds no valid text, so nothing is appended.
    if (length == cchDest) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    return BoundedCopy(dest + length, cchDest - length, source);
}
