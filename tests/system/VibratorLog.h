// Reading the vibrator log back into the pattern that was played: a pulse of about 200 ms is S,
// one of about 600 ms is L, and the rest between pulses beyond the 200 ms after each one is a
// letter gap P (600 ms), a word gap W (1400 ms) or a letter gap and word gaps together. The log
// runs in real time, so every length is taken to the nearest of these.
#pragma once

#include <string>

namespace quorrin::test {

// Lines of "<milliseconds> on|off". The gaps after the last pulse cannot be seen, so a pattern
// comes back without its trailing P and W.
std::string DecodeVibratorLog(const std::string& log);
// The number of lines in the log.
std::size_t LogLines(const std::string& log);

}  // namespace quorrin::test
