/*
 * Checks platform::IsTheNthCall, which advances a caller-owned counter and returns true only on
 * the call where the count reaches n. The cases cover n of zero or below, which never fire, and a
 * counter at the top of the int range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/kernel/NthCall.h"

namespace {

// Which of the first five calls are the Nth, for each n.
struct NthCase {
    // 1-based index of the call expected to be the nth; 0 and -1 expect none.
    int n;
    std::vector<bool> calls;
};

TEST(NthCall, OnlyTheNthOfTheCallsIsIt)
{
    const NthCase cases[] = {
        {0, {false, false, false, false, false}}, {-1, {false, false, false, false, false}},
        {1, {true, false, false, false, false}},  {3, {false, false, true, false, false}},
        {5, {false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // Each case gets a fresh counter, and its five calls share it.
        int callsSoFar = 0;
        std::vector<bool> seen;
        for (std::size_t call = 0; call < c.calls.size(); ++call) {
            seen.push_back(platform::IsTheNthCall(callsSoFar, c.n));
        }
        EXPECT_EQ(seen, c.calls);
    }
}

TEST(NthCall, CountingStopsAtTheNthSoItNeverOverflows)
{
    int callsSoFar = 0;
    // With n = 0 the counter is not advanced at all.
    EXPECT_FALSE(platform::IsTheNthCall(callsSoFar, 0));
    EXPECT_EQ(callsSoFar, 0);

    // From INT_MAX - 1, the next call brings the count to INT_MAX and is the nth. A further call
    // returns false and leaves the count at INT_MAX instead of going past it.
    callsSoFar = INT_MAX - 1;
    EXPECT_TRUE(platform::IsTheNthCall(callsSoFar, INT_MAX));
    EXPECT_FALSE(platform::IsTheNthCall(callsSoFar, INT_MAX));
    EXPECT_EQ(callsSoFar, INT_MAX);
}

}  // namespace
