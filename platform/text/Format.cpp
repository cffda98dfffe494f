/*
 * Formats by building the whole result in a u16string and then copying it with StringCchCopyW, so
 * cutting the text and the final zero follow that call. The format is scanned once: plain text is
 * copied, %% gives one percent, and every other % reads flags, width and size prefix into a
 * FieldFormat, then takes one argument in AppendConversion, which pads it through AppendPadded.
 */
#include "platform/text/Format.h"

#include <string>

#include "platform/text/WideText.h"

namespace {

// narrowText comes from h and wide64 from ll; a plain l sets neither and leaves the int-sized
// default.
struct FieldFormat {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    bool narrowText = false;
    bool wide64 = false;
};

// Digits are prepended, least significant first; the do loop makes a value of zero give "0".
std::u16string Digits(unsigned long long value, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(digits[value % base]));
        value /= base;
    } while (value != 0);
    return text;
}

// The minus goes before any zero padding, and it counts toward the width: -42 in width 5 with the
// 0 flag gives "-0042". Left alignment wins over the 0 flag, and zero padding applies only to
// numbers.
void AppendPadded(std::u16string& out, std::u16string body, const FieldFormat& field, bool numeric)
{
    const std::size_t width = field.width > 0 ? static_cast<std::size_t>(field.width) : 0;
    if (body.size() >= width) {
        out += body;
    } else if (field.leftAlign) {
        out += body;
        out.append(width - body.size(), u' ');
    } else if (field.zeroPad && numeric) {
        const bool negative = !body.empty() && body.front() == u'-';
        const std::size_t fill = width - body.size();
        if (negative) {
            body.erase(0, 1);
            out += u'-';
        }
        out.append(fill, u'0');
        out += body;
    } else {
        out.append(width - body.size(), u' ');
        out += body;
    }
}

std::u16string NarrowText(const char* text)
{
    std::u16string wide;
    for (; text != nullptr && *text != 0; ++text) {
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    }
    return wide;
}

// The - and 0 flags may repeat in any order before the width digits.
LPCWSTR ReadFieldFormat(LPCWSTR p, FieldFormat& field)
{
    for (;; ++p) {
        if (*p == u'-') {
            field.leftAlign = true;
        } else if (*p == u'0') {
            field.zeroPad = true;
        } else {
            break;
        }
    }
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        field.width = field.width * 10 + (*p - u'0');
    }
    if (*p == u'h') {
        field.narrowText = true;
        ++p;
    } else if (p[0] == u'l' && p[1] == u'l') {
        field.wide64 = true;
        p += 2;
    } else if (*p == u'l') {
        ++p;
    }
    return p;
}

void AppendConversion(std::u16string& out, WCHAR conversion, const FieldFormat& field, va_list& args)
{
    switch (conversion) {
    case u'd':
    case u'i': {
        const long long value = field.wide64 ? va_arg(args, long long) : va_arg(args, int);
        // The magnitude is taken in unsigned arithmetic, so the most negative long long does not
        // overflow.
        const unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        AppendPadded(out, (value < 0 ? u"-" : u"") + Digits(magnitude, 10, false), field, true);
        break;
    }
    case u'u':
    case u'x':
    case u'X': {
        const unsigned long long value = field.wide64 ? va_arg(args, unsigned long long) : va_arg(args, unsigned int);
        AppendPadded(out, Digits(value, conversion == u'u' ? 10 : 16, conversion == u'X'), field, true);
        break;
    }
    case u'c':
        AppendPadded(out, std::u16string(1, static_cast<char16_t>(va_arg(args, int))), field, false);
        break;
    case u's':
        if (field.narrowText) {
            AppendPadded(out, NarrowText(va_arg(args, const char*)), field, false);
        } else {
            LPCWSTR text = va_arg(args, LPCWSTR);
            AppendPadded(out, text != nullptr ? std::u16string(text) : u"(null)", field, false);
        }
        break;
    // An unknown conversion is copied through with its percent sign and takes no argument; flags
    // and width read before it are dropped.
    default:
        out += u'%';
        out += conversion;
        break;
    }
}

}  // namespace

HRESULT StringCchVPrintfW(LPWSTR dest, std::size_t cchDest, LPCWSTR format, va_list args)
{
    if (dest == nullptr || cchDest == 0 || format == nullptr) {
        return STRSAFE_E_INVALID_PARAMETER;
    }
    // Works on a copy, so the caller's va_list stays its own to end.
    va_list local;
    va_copy(local, args);
    std::u16string out;
    for (LPCWSTR p = format; *p != 0; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        if (p[1] == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        FieldFormat field;
        p = ReadFieldFormat(p + 1, field);
        // A format that ends inside a field spec stops there, dropping the unfinished spec.
        if (*p == 0) {
            break;
        }
        AppendConversion(out, *p, field, local);
    }
    va_end(local);
    return StringCchCopyW(dest, cchDest, out.c_str());
}

HRESULT StringCchPrintfW(LPWSTR dest, std::size_t cchDest, LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const HRESULT result = StringCchVPrintfW(dest, cchDest, format, args);
    va_end(args);
    return result;
}
