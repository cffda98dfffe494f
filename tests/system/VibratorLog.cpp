/*
 * Turns a log of timed "on" and "off" lines back into the symbol string that was played. Each
 * on-to-off pulse becomes S or L by its length. The rest from one off to the next on, less the 200
 * ms that follows every pulse, is matched to the nearest mix of letter and word gaps. A line whose
 * state is already the current one is skipped.
 */
#include "tests/system/VibratorLog.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace quorrin::test {

namespace {

constexpr double UNIT_MS = 200;
constexpr double LETTER_GAP_MS = 600;
constexpr double WORD_GAP_MS = 1400;
constexpr int MOST_WORD_GAPS = 10;

// Tries 0 to 10 word gaps, each with and without a letter gap, and keeps the total nearest to
// rest. The strict comparison keeps the first of equal totals, and starting from |rest| lets the
// empty string win near zero. Example: rest 2120 gives PW (2000, error 120) over W (1400) and WW
// (2800).
std::string GapSymbols(double rest)
{
    std::string best;
    double bestError = std::abs(rest);
    for (int words = 0; words <= MOST_WORD_GAPS; ++words) {
        for (const bool letter : {false, true}) {
            const double length = (letter ? LETTER_GAP_MS : 0) + words * WORD_GAP_MS;
            if (std::abs(rest - length) < bestError) {
                bestError = std::abs(rest - length);
                best = std::string(letter ? "P" : "") + std::string(static_cast<std::size_t>(words), 'W');
            }
        }
    }
    return best;
}

}  // namespace

std::string DecodeVibratorLog(const std::string& log)
{
    std::istringstream lines(log);
    std::string pattern;
    double time = 0;
    std::string state;
    double onAt = -1;
    double offAt = -1;
    while (lines >> time >> state) {
        // Only the first on after an off counts, so a repeated on keeps the earlier start.
        if (state == "on" && onAt < 0) {
            if (offAt >= 0) {
                pattern += GapSymbols(time - offAt - UNIT_MS);
            }
            onAt = time;
        } else if (state == "off" && onAt >= 0) {
            // 400 ms lies midway between 200 and 600, so 240 gives S and 640 gives L.
            pattern += time - onAt < 2 * UNIT_MS ? 'S' : 'L';
            onAt = -1;
            offAt = time;
        }
    }
    return pattern;
}

std::size_t LogLines(const std::string& log)
{
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), '\n'));
}

}  // namespace quorrin::test
