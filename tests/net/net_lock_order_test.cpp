// The lock-order check: the order a thread takes the session's locks in is
// recorded, and a reversed take, or any nested one asked to be alone, is
// reported before the mutex is waited for; another thread's locks are its
// own.
#include "net/net_lock_order.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

namespace {

class LockOrder : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs, so it must
        // cope with no report function having been set.
        if (!NetLockOrder_Active()) GTEST_SKIP() << "this build does not check the lock order";
        NetLockOrder_SetReport([this](const NetLockOrderReport& report) { reports.push_back(report); });
        NetLockOrder_ClearTaken();
    }
    // The report function captures this fixture; left in place, it would write into a destroyed
    // object.
    void TearDown() override { NetLockOrder_SetReport(nullptr); }
    std::vector<NetLockOrderReport> reports;
};

TEST_F(LockOrder, ReversedAndNestedAloneTakesAreReportedAndTheOrderIsRecorded) {
    struct Case {
        const char* what;
        NetLockRank outer, inner;
        NetLockTake take;
        bool reported, reversed;
    };
    // InOrder reports an inner rank that is not later than the outer, the same rank included.
    // Alone reports any other lock held, even in the right order, with reversed false; taking the
    // session again is allowed.
    const Case cases[] = {
        {"the session, then the relay", kNetLockSession, kNetLockRelayState, NetLockTake::InOrder, false, false},
        {"the relay, then the session", kNetLockRelayState, kNetLockSession, NetLockTake::InOrder, true, true},
        {"a channel under a later one", kNetLockSecondReceive, kNetLockMatchChannel, NetLockTake::InOrder, true,
         true},
        {"the same channel twice", kNetLockSecondSend, kNetLockSecondSend, NetLockTake::InOrder, true, true},
        {"the session again", kNetLockSession, kNetLockSession, NetLockTake::Alone, false, false},
        {"in order, asked alone", kNetLockSession, kNetLockMatchChannel, NetLockTake::Alone, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reports.clear();
        NetLockOrder_ClearTaken();
        {
            NetLockOrderMark outer(c.outer);
            NetLockOrderMark inner(c.inner, c.take);
            // A reported take still counts as held: the check tells of it and does not prevent it.
            EXPECT_EQ(NetLockOrder_HeldCount(), 2);
        }
        EXPECT_EQ(NetLockOrder_HeldCount(), 0);
        // The order is recorded for reported takes too, outer first. It outlives the marks, so
        // each case clears it at the start.
        EXPECT_EQ(NetLockOrder_Taken(), (std::vector<NetLockRank>{c.outer, c.inner}));
        ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
        if (!c.reported) continue;
        EXPECT_EQ(reports[0].taken, c.inner);
        EXPECT_EQ(reports[0].held, c.outer);
        EXPECT_EQ(reports[0].reversed, c.reversed);
    }
}

TEST_F(LockOrder, ACheckedLockHoldsItsMutexAndEachThreadKeepsItsOwnRecord) {
    std::mutex relay;
    {
        NetCheckedLock<std::mutex> hold(relay, kNetLockRelayState);
        EXPECT_FALSE(relay.try_lock());
        // Another thread holding nothing takes the session without a report.
        std::thread([] {
            // On the main thread this would be reported twice over, as nested and as reversed
            // after the relay. Here the new thread holds one lock, its own.
            NetLockOrderMark session(kNetLockSession, NetLockTake::Alone);
            EXPECT_EQ(NetLockOrder_HeldCount(), 1);
        }).join();
    }
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(relay.try_lock());
    relay.unlock();
    // The session taken by the other thread is missing from this thread's record.
    EXPECT_EQ(NetLockOrder_Taken(), std::vector<NetLockRank>{kNetLockRelayState});
}

}  // namespace
