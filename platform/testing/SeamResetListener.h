// Resets every seam before and after each test, so that nothing one test sets reaches the next.
#pragma once

#include <gtest/gtest.h>

#include "platform/testing/SeamReset.h"

namespace platform::testing {

class SeamResetListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { ResetEverySeam(); }
    void OnTestEnd(const ::testing::TestInfo&) override { ResetEverySeam(); }
};

}  // namespace platform::testing
