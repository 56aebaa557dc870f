/*
 * Checks that a function handed over by a second thread runs on the thread that services the
 * calls, and that closing releases blocked callers with false.
 */
#include "platform/os/main_thread_call.h"

#include <gtest/gtest.h>

#include <atomic>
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
    // The pause gives the waiter time to queue its call; should it come later, the closed loop
    // still answers false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Os_CloseMainThreadCalls();
    waiter.join();
    EXPECT_TRUE(returned);
    Os_ServiceMainThreadCalls();
    EXPECT_FALSE(Os_CallOnMainThread([] {}));
}
