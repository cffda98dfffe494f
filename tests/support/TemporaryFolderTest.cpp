/*
 * Checks that a folder holding a subfolder and a file is gone once its TemporaryFolder leaves
 * scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TemporaryFolder.h"

namespace {

using namespace quorrin::test;

TEST(TemporaryFolder, RemovesItselfWithWhatItHolds)
{
    std::string path;
    {
        const TemporaryFolder folder("quorrin-support");
        ASSERT_TRUE(folder.Made());
        path = folder.Path();
        std::filesystem::create_directories(path + "/inner");
        std::ofstream(path + "/inner/file") << "bytes";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
