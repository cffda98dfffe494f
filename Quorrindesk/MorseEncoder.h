// The Morse encoder: turns a product name into the vibration pattern the handheld plays.
#pragma once

#include "platform/kernel/WinDef.h"
#include "shared/VibrationPattern.h"

namespace quorrindesk {

// Writes the Morse code of text into output as a zero-terminated pattern: a letter A to Z gives
// its code and a letter gap, a space a word gap, and any other code unit (lower case, digits,
// diacritics, each half of a surrogate pair) the code of X and a letter gap.
// A pattern holds at most 255 symbols. When the whole text needs more, it holds the codes of the
// characters up to the first one that no longer fits whole, so no letter is cut in half.
void EncodeMorse(LPCWSTR text, WCHAR (&output)[PATTERN_BUFFER_SIZE]);

}  // namespace quorrindesk
