/*
 * Checks how the framework's modal loop queues input and posted messages. Input that arrives while
 * a handler runs waits until that handler returns, messages posted from another thread arrive in
 * posting order, and messages for windows that are gone are refused or dropped. Each test scripts
 * its input through an InputScript and reads the order of handlers back from TestDialog::events.
 * Where a second thread takes part, promises with a bounded wait keep the two threads in step.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/kernel/Kernel.h"
#include "platform/testing/InputScript.h"
#include "tests/platform/framework/TestDialog.h"

namespace {

using namespace quorrin::test;

using platform::Input;
using platform::testing::InputScript;
using Events = std::vector<std::string>;
// Upper bound on every cross-thread wait, so a side that never arrives fails the test instead of
// hanging it.
constexpr auto kBound = std::chrono::seconds(10);

class MessageQueues : public ::testing::Test {
protected:
    platform::ResourceRegistration resources_{TestResources()};
};

// On the handheld's dialog Enter presses the focused button, Start server.
TEST_F(MessageQueues, InputThatComesWhileAHandlerRunsIsHandledAfterwardsInOrder)
{
    InputScript input({Input::Key(VK_RETURN)});
    std::promise<void> entered;
    std::promise<void> released;
    // The typist posts only after the first Start handler has begun, and releases that handler
    // only after posting, so both inputs are queued while the handler still runs.
    std::thread typist([&] {
        ASSERT_EQ(entered.get_future().wait_for(kBound), std::future_status::ready);
        input.Post(Input::Key(VK_RETURN));
        input.Post(Input::CaptionOk());
        released.set_value();
    });
    TestDialog dialog(IDD_HANDHELD);
    int runs = 0;
    dialog.onStart = [&](TestDialog& self) {
        if (++runs == 1) {
            entered.set_value();
            // The handler blocks here until both inputs are queued; they are then handled after it
            // returns, which gives the second Start before OnOK.
            EXPECT_EQ(released.get_future().wait_for(kBound), std::future_status::ready);
        }
        self.events.push_back("Start " + std::to_string(runs) + " done");
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    typist.join();
    const Events tail(dialog.events.end() - 6, dialog.events.end());
    EXPECT_EQ(tail, (Events{"Start", "Start 1 done", "Start", "Start 2 done", "OnOK", "DDX save"}));
}

TEST_F(MessageQueues, MessagesPostedFromAnotherThreadArriveInOrder)
{
    InputScript input;
    std::promise<HWND> created;
    std::thread poster([&] {
        auto future = created.get_future();
        ASSERT_EQ(future.wait_for(kBound), std::future_status::ready);
        const HWND dialog = future.get();
        // A cross-thread send is expected to fail with ERROR_NOT_SUPPORTED, so only posted
        // messages cross threads here.
        EXPECT_EQ(SendMessageW(dialog, WM_CLOSE, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
        EXPECT_TRUE(PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_START, BN_CLICKED), 0));
        EXPECT_TRUE(PostMessageW(dialog, WM_CLOSE, 0, 0));
    });
    TestDialog dialog;
    dialog.onInit = [&](TestDialog& self) { created.set_value(self.m_hWnd); };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    poster.join();
    const Events tail(dialog.events.end() - 3, dialog.events.end());
    EXPECT_EQ(tail, (Events{"Start", "WM_CLOSE", "OnCancel"}));
}

TEST_F(MessageQueues, MessagesToWindowsThatAreGoneAreRefusedOrDropped)
{
    EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x4242), WM_CLOSE, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

    InputScript input;
    HWND first = nullptr;
    {
        TestDialog dialog;
        dialog.onInit = [&](TestDialog& self) {
            first = self.m_hWnd;
            // The close is posted before EndDialog, so it is still queued after this dialog's
            // window is gone.
            self.PostMessage(WM_CLOSE);
            self.EndDialog(IDOK);
        };
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    // The close request for the first dialog waits in the queue and is passed over.
    input.Post(Input::Click(IDC_START));
    TestDialog second;
    second.onStart = [](TestDialog& self) { self.EndDialog(IDC_START); };
    EXPECT_EQ(second.DoModal(), IDC_START);
    // A new handle, and an end through Start rather than a cancel, show the stale close never
    // reached the second dialog.
    EXPECT_NE(second.m_hWnd, first);
}

}  // namespace
