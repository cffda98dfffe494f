/*
 * Checks StandardErrorHold against the real descriptor 2. While a hold made with true lives, bytes
 * written to standard error stay out of the file and appear afterwards in write order. Release
 * writes them once, and output past kKept is dropped and replaced by a count. A hold made with
 * false passes everything straight through. For each test the fixture points descriptor 2 at a
 * file in a temporary folder and puts the original back in TearDown, so Said shows exactly what
 * reached standard error.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/ui/StandardErrorHold.h"
#include "tests/support/ReadWholeFile.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using namespace quorrin::test;

using platform::StandardErrorHold;

// Standard error is a file of the test's own while the fixture lives.
class StandardErrorHoldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder_.Made());
        const int file = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        // The original descriptor 2 is kept so TearDown can restore it; saved_ stays -1 when SetUp
        // stops before this line, and TearDown then leaves descriptor 2 alone.
        saved_ = dup(STDERR_FILENO);
        ASSERT_GE(saved_, 0);
        ASSERT_EQ(dup2(file, STDERR_FILENO), STDERR_FILENO);
        // After dup2, descriptor 2 refers to the file, so the descriptor from open is no longer
        // needed.
        close(file);
    }

    void TearDown() override
    {
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
    }

    static void Say(const std::string& text)
    {
        // Writes to descriptor 2 directly rather than through a stream, so no library buffering
        // lies between the test and the hold; a short write fails the test.
        ASSERT_EQ(write(STDERR_FILENO, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    std::string Said() const { return ReadWholeFile(path_); }

    TemporaryFolder folder_{"quorrin-stderr"};
    std::string path_ = folder_.Path() + "/stderr";
    int saved_ = -1;
};

TEST_F(StandardErrorHoldTest, WhatIsSaidWhileHeldComesAfterwardsInOrderAndThenAsItIsSaid)
{
    Say("before\n");
    {
        StandardErrorHold hold(true);
        Say("Bluetooth radio unavailable: first\n");
        // Text written by another thread while the hold lasts is held too, and it keeps its place
        // between the two main-thread writes.
        std::thread([] { Say("from another thread\n"); }).join();
        Say("last, without a line end");
        // Nothing that was held has reached the file yet.
        EXPECT_EQ(Said(), "before\n");
    }
    Say("\nafter\n");
    EXPECT_EQ(Said(),
              "before\nBluetooth radio unavailable: first\nfrom another thread\nlast, without a line end\nafter\n");
}

// As the terminal's crash handler does: the first release writes, the end of the hold does not again.
TEST_F(StandardErrorHoldTest, TheFirstReleaseWritesWhatWasHeldOnce)
{
    StandardErrorHold hold(true);
    Say("reason\n");
    StandardErrorHold::Release();
    EXPECT_EQ(Said(), "reason\n");
    Say("straight through\n");
    // The second Release has nothing left to write, so only the text said after the first one
    // shows.
    StandardErrorHold::Release();
    EXPECT_EQ(Said(), "reason\nstraight through\n");
}

TEST_F(StandardErrorHoldTest, BeyondTheBoundTheRestIsCountedAndDropped)
{
    const std::string line(99, 'x');
    {
        StandardErrorHold hold(true);
        // More than a pipe holds: writers never wait for the end of the hold.
        for (std::size_t said = 0; said < StandardErrorHold::kKept + 10'000; said += 100) {
            Say(line + "\n");
        }
    }
    const std::string said = Said();
    ASSERT_GT(said.size(), StandardErrorHold::kKept);
    const std::string kept = said.substr(0, StandardErrorHold::kKept);
    // The kept part holds only x's and line ends, so what was kept is the written lines and
    // nothing else.
    EXPECT_EQ(kept.find_first_not_of(line + "\n"), std::string::npos);
    EXPECT_EQ(said.substr(StandardErrorHold::kKept), "\n(10064 more bytes of standard error were dropped)\n");
}

TEST_F(StandardErrorHoldTest, StandardErrorThatIsNoTerminalIsNotHeld)
{
    StandardErrorHold hold(false);
    Say("at once\n");
    EXPECT_EQ(Said(), "at once\n");
}

TEST_F(StandardErrorHoldTest, AHoldAfterAnotherHoldsAfresh)
{
    {
        StandardErrorHold first(true);
        Say("first\n");
    }
    StandardErrorHold second(true);
    Say("second\n");
    // The second hold keeps its text back just as the first did.
    EXPECT_EQ(Said(), "first\n");
    StandardErrorHold::Release();
    EXPECT_EQ(Said(), "first\nsecond\n");
}

}  // namespace
