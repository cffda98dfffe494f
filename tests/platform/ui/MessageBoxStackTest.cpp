/*
 * Checks MessageBoxStack. Show blocks its thread until that box is dismissed and returns the
 * answer, Open lists the open boxes oldest first, and DismissTop answers the newest. After Close,
 * the open boxes and any later Show return IDOK without waiting, and the constructor's callback
 * counts the changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ui/MessageBoxStack.h"

namespace {

using platform::MessageBoxRequest;
using platform::MessageBoxStack;

// Waits in real time, boundedly, until the condition holds.
template <typename Condition>
bool Eventually(Condition condition)
{
    // Ten seconds keeps a hung Show from stalling the suite.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(MessageBoxStack, BoxesOfTwoThreadsAreOpenAtOnceAndEachThreadWaitsForItsOwn)
{
    MessageBoxStack boxes;
    std::atomic<int> firstResult{0};
    std::atomic<int> secondResult{0};
    std::thread first([&] { firstResult = boxes.Show({nullptr, u"first", u"Error", MB_OK}); });
    // Waiting for the first box before starting the second fixes their order on the stack.
    ASSERT_TRUE(Eventually([&] { return boxes.Open().size() == 1; }));
    std::thread second([&] { secondResult = boxes.Show({nullptr, u"second", u"Error", MB_OK}); });
    ASSERT_TRUE(Eventually([&] { return boxes.Open().size() == 2; }));
    EXPECT_EQ(boxes.Open().back().text, u"second");

    EXPECT_TRUE(boxes.DismissTop(IDOK));
    second.join();
    EXPECT_EQ(secondResult, IDOK);
    // Answering the top box leaves the first thread blocked, with its result still 0.
    EXPECT_EQ(firstResult, 0);
    ASSERT_EQ(boxes.Open().size(), 1u);
    EXPECT_EQ(boxes.Open().front().text, u"first");

    EXPECT_TRUE(boxes.DismissTop(IDCANCEL));
    first.join();
    EXPECT_EQ(firstResult, IDCANCEL);
    // With no box open there is nothing to dismiss.
    EXPECT_FALSE(boxes.DismissTop(IDOK));
}

TEST(MessageBoxStack, ClosingDismissesTheOpenBoxesAndEveryLaterOne)
{
    std::atomic<int> changes{0};
    MessageBoxStack boxes([&] { ++changes; });
    std::thread waiting([&] { EXPECT_EQ(boxes.Show({nullptr, u"open", u"Error", MB_OK}), IDOK); });
    ASSERT_TRUE(Eventually([&] { return boxes.Open().size() == 1; }));
    boxes.Close();
    waiting.join();
    EXPECT_EQ(boxes.Show({nullptr, u"later", u"Error", MB_OK}), IDOK);
    EXPECT_TRUE(boxes.Open().empty());
    // Exactly two notifications arrive, and the Show after Close opens no box.
    EXPECT_EQ(changes, 2);
}

}  // namespace
