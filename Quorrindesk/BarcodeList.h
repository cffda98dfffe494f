// The barcode list: a text file in the ANSI code page with one "product name$barcode" a line,
// and the lookup of a barcode in it.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/kernel/WinDef.h"
#include "shared/VibrationPattern.h"

namespace quorrindesk {

struct BarcodeEntry {
    std::string barcode;
    std::string description;  // the product name
    friend bool operator==(const BarcodeEntry&, const BarcodeEntry&) = default;
};

// The fields of a line are its runs of bytes other than "$": the first is the product name, the
// second the barcode, and any later one is ignored. Nothing is trimmed. False for a line with
// fewer than two fields.
bool SplitBarcodeLine(std::string_view line, std::string_view& description, std::string_view& barcode);

// Tells whether a barcode of the list, converted to wide text with the ANSI code page, is exactly
// the text of the barcode field (its first 255 characters): same length, same code units.
class CBarcodeMatcher {
public:
    static constexpr std::size_t MAX_FIELD_TEXT = 255;

    explicit CBarcodeMatcher(LPCWSTR fieldText);
    bool Matches(std::string_view barcode) const;
    // The bytes that a matching barcode consists of, when the field text allows only one such
    // sequence; empty when it allows none or several, and only Matches can tell.
    std::string_view MatchingBytes() const { return {m_matchingBytes.data(), m_matchingLength}; }

private:
    void FindMatchingBytes();

    std::array<WCHAR, 256> m_wideOfByte{};
    std::array<WCHAR, MAX_FIELD_TEXT> m_fieldText{};
    std::size_t m_fieldLength = 0;
    std::array<char, MAX_FIELD_TEXT> m_matchingBytes{};
    std::size_t m_matchingLength = 0;
};

// The pattern of a product name: its letters a to z upper-cased (every other byte as it is),
// converted to wide text and written in Morse code.
void EncodeProductName(std::string_view description, VibrationPattern& pattern);

// Reads the whole list at listPath and writes into pattern the pattern of the product name on the
// last line whose barcode is barcode, or the empty text when no line has it. False, with an empty
// pattern, when the list cannot be opened for reading or is not a regular file.
bool FindProductPattern(LPCWSTR listPath, LPCWSTR barcode, VibrationPattern& pattern);

}  // namespace quorrindesk
