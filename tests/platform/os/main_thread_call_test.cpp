#include "platform/os/main_thread_call.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(MainThreadCall, RunsOnTheServicingThreadAndGivesUpOnceClosed) {
    Os_OpenMainThreadCalls();
    std::atomic<bool> ran{false};
    std::thread::id ranOn;
    std::thread caller([&] {
        EXPECT_TRUE(Os_CallOnMainThread([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        }));
    });
    while (!ran) Os_ServiceMainThreadCalls();
    caller.join();
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // A caller waiting when the loop closes is released without running.
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        EXPECT_FALSE(Os_CallOnMainThread([] { ADD_FAILURE() << "ran after close"; }));
        returned = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Os_CloseMainThreadCalls();
    waiter.join();
    EXPECT_TRUE(returned);
    Os_ServiceMainThreadCalls();
    EXPECT_FALSE(Os_CallOnMainThread([] {}));
}

// The main loop waits between passes for a call rather than sleeping: a call
// made during the wait ends it, long before its limit.
TEST(MainThreadCall, AWaitEndsWhenACallArrives) {
    using namespace std::chrono_literals;
    Os_OpenMainThreadCalls();
    std::atomic<bool> ran{false};
    std::thread caller([&] {
        std::this_thread::sleep_for(20ms);
        EXPECT_TRUE(Os_CallOnMainThread([&] { ran = true; }));
    });
    const auto start = std::chrono::steady_clock::now();
    Os_WaitForMainThreadCall(120000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 60s) << "the wait ran to its limit";
    Os_ServiceMainThreadCalls();
    caller.join();
    EXPECT_TRUE(ran);
    // Nothing waiting: the wait ends at its limit.
    Os_WaitForMainThreadCall(1);
    Os_CloseMainThreadCalls();
}
