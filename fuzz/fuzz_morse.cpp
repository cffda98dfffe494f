// Encodes arbitrary UTF-16 text: the pattern is always zero-terminated, at most 255 symbols of
// S, L, P and W, and made of the whole codes of the text's first characters, as many as fit.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Quorrindesk/MorseEncoder.h"

namespace {

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::u16string Encoded(const WCHAR* text)
{
    WCHAR output[PATTERN_BUFFER_SIZE];
    std::memset(output, 0xAB, sizeof output);
    quorrindesk::EncodeMorse(text, output);
    std::size_t length = 0;
    while (length < PATTERN_BUFFER_SIZE && output[length] != 0) {
        Require(output[length] == u'S' || output[length] == u'L' || output[length] == u'P' || output[length] == u'W');
        ++length;
    }
    Require(length < PATTERN_BUFFER_SIZE);
    return std::u16string(output, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<WCHAR> text(size / 2 + 1, 0);
    std::memcpy(text.data(), data, size / 2 * 2);
    const std::u16string pattern = Encoded(text.data());

    std::u16string whole;
    for (const WCHAR* ch = text.data(); *ch != 0; ++ch) {
        const WCHAR one[2] = {*ch, 0};
        const std::u16string code = Encoded(one);
        Require(!code.empty() && code.size() <= 5);
        if (whole.size() + code.size() > PATTERN_BUFFER_SIZE - 1) {
            break;
        }
        whole += code;
    }
    Require(pattern == whole);
    return 0;
}
