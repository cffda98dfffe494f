// The main of every test executable: GoogleTest's, with every seam reset around each test.
#include <gtest/gtest.h>

#include "platform/testing/SeamResetListener.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new platform::testing::SeamResetListener);
    return RUN_ALL_TESTS();
}
