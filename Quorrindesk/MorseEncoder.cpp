/*
 * Turns wide text into a zero-terminated pattern of Morse symbols. Each code unit is mapped to a
 * MorseCharacter of dots and dashes plus a trailing gap, the dots and dashes become SYMBOL_SHORT
 * and SYMBOL_LONG, and whole characters are appended to a local buffer while they fit before the
 * buffer is copied out.
 */
#include "Quorrindesk/MorseEncoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace quorrindesk {

namespace {

// International Morse Code of A to Z.
constexpr std::array<std::string_view, 26> kLetterCodes = {
    ".-", "-...", "-.-.", "-..",  ".",   "..-.", "--.", "....", "..",   ".---", "-.-",  ".-..", "--",
    "-.", "---",  ".--.", "--.-", ".-.", "...",  "-",   "..-",  "...-", ".--",  "-..-", "-.--", "--.."};

// One unit of the buffer is kept for the terminator.
constexpr std::size_t kMaxSymbols = PATTERN_BUFFER_SIZE - 1;

struct MorseCharacter {
    std::string_view elements;  // dots and dashes
    char gap;                   // written after the elements
    // The elements plus the gap: "A" with ".-" takes three symbols.
    std::size_t SymbolCount() const { return elements.size() + 1; }
};

MorseCharacter MorseCharacterOf(WCHAR ch)
{
    if (ch >= u'A' && ch <= u'Z') {
        return {kLetterCodes[static_cast<std::size_t>(ch - u'A')], SYMBOL_LETTER_GAP};
    }
    if (ch == u' ') {
        // A space has no elements, so it takes a single symbol, the word gap.
        return {{}, SYMBOL_WORD_GAP};
    }
    return {kLetterCodes['X' - 'A'], SYMBOL_LETTER_GAP};
}

WCHAR SymbolOf(char element)
{
    return static_cast<WCHAR>(element == '.' ? SYMBOL_SHORT : SYMBOL_LONG);
}

}  // namespace

void EncodeMorse(LPCWSTR text, WCHAR (&output)[PATTERN_BUFFER_SIZE])
{
    WCHAR morseString[PATTERN_BUFFER_SIZE];
    std::size_t length = 0;
    for (LPCWSTR ch = text; *ch != 0; ++ch) {
        const MorseCharacter character = MorseCharacterOf(*ch);
        // With 253 symbols written, "B" needs five and ends the text there, even when a later,
        // shorter character would still fit.
        if (length + character.SymbolCount() > kMaxSymbols) {
            break;
        }
        for (const char element : character.elements) {
            morseString[length++] = SymbolOf(element);
        }
        morseString[length++] = static_cast<WCHAR>(character.gap);
    }
    morseString[length] = 0;
    // The terminator is copied too, so output is always a complete pattern.
    std::copy_n(morseString, length + 1, output);
}

}  // namespace quorrindesk
