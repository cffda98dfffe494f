// The vibration pattern that travels from the desktop to the handheld: 8-bit text of the
// symbols below, at most 255 of them, kept in buffers ended by a zero byte.
#pragma once

#include <cstddef>

inline constexpr char SYMBOL_SHORT = 'S';       // short vibration (a Morse dot)
inline constexpr char SYMBOL_LONG = 'L';        // long vibration (a Morse dash)
inline constexpr char SYMBOL_LETTER_GAP = 'P';  // gap between letters
inline constexpr char SYMBOL_WORD_GAP = 'W';    // gap between words

inline constexpr std::size_t PATTERN_BUFFER_SIZE = 256;

inline constexpr char PATTERN_OK[] = "LLLPLSL";      // Morse OK, the greeting
inline constexpr char PATTERN_NIL[] = "LSPSSPSLSS";  // Morse NIL, for an unknown barcode
inline constexpr char PATTERN_END[] = "SPLSPLSS";    // Morse END, when the desktop closes

using VibrationPattern = char[PATTERN_BUFFER_SIZE];
