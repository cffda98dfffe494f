#include <gtest/gtest.h>

#include "platform/testing/SeamReset.h"
#include "platform/testing/SeamResetListener.h"
#include "tests/platform/testing/SeamTesting.h"

namespace {

using quorrin::test::ExpectEverySeamNormal;
using quorrin::test::SetEverySeam;

TEST(SeamReset, BringsEverySeamBackToTheNormalWorld)
{
    SetEverySeam();
    platform::testing::ResetEverySeam();
    ExpectEverySeamNormal();
}

TEST(SeamResetListener, ResetsEverySeamAtTheStartAndTheEndOfATest)
{
    platform::testing::SeamResetListener listener;
    const auto& test = *::testing::UnitTest::GetInstance()->current_test_info();
    SetEverySeam();
    listener.OnTestStart(test);
    ExpectEverySeamNormal();
    SetEverySeam();
    listener.OnTestEnd(test);
    ExpectEverySeamNormal();
}

// In this order in one process (the CTest test seam_reset_between_tests): what the first leaves
// set, the second never sees.
TEST(TheNextTest, FirstLeavesEverySeamSet)
{
    SetEverySeam();
}

TEST(TheNextTest, ThenStartsInTheNormalWorld)
{
    ExpectEverySeamNormal();
}

}  // namespace
