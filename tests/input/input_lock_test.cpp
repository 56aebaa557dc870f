/*
 * Checks the stack of input lock levels, where the highest level held decides which callers still
 * get input.
 */
#include <gtest/gtest.h>

#include "input/input_lock.h"

namespace {

// The locks are global, so they are cleared on both sides of each test.
class InputLockTest : public ::testing::Test {
protected:
    void SetUp() override { PadInputLock_Reset(); }
    void TearDown() override { PadInputLock_Reset(); }
};

TEST_F(InputLockTest, ThePushBeyondSixtyFourIsDroppedAndLevelsBelowOneAreIgnored) {
    for (int32_t i = 0; i < kInputLockCapacity; ++i) PadInputLock_Push(1);
    // Push returns the level in force. The dropped 7 must not raise it, or no entry would exist to
    // lower it again.
    EXPECT_EQ(PadInputLock_Push(7), 1);
    EXPECT_EQ(g_PadInputLocks.count, kInputLockCapacity);
    EXPECT_EQ(PadInputLock_Current(), 1);

    PadInputLock_Reset();
    PadInputLock_Push(0);
    PadInputLock_Push(-3);
    EXPECT_EQ(g_PadInputLocks.count, 0);
    EXPECT_TRUE(PadInputLock_Allows(0));
}

TEST_F(InputLockTest, RemovingALevelRecomputesTheHighestHeld) {
    PadInputLock_Push(1);
    PadInputLock_Push(3);
    PadInputLock_Push(2);
    EXPECT_EQ(PadInputLock_Current(), 3);
    // A caller passes when its level is at least the highest held, so 2 fails against 3 and 3
    // itself passes.
    EXPECT_FALSE(PadInputLock_Allows(2));
    EXPECT_TRUE(PadInputLock_Allows(3));

    PadInputLock_Remove(3);
    EXPECT_EQ(PadInputLock_Current(), 2);
    EXPECT_EQ(g_PadInputLocks.count, 2);
    EXPECT_EQ(g_PadInputLocks.levels[1], 2);  // the last entry took the removed one's place

    PadInputLock_Remove(9);  // not held
    EXPECT_EQ(g_PadInputLocks.count, 2);
    // Each removal leaves the maximum of what remains, and an empty stack gives 0.
    PadInputLock_Remove(2);
    PadInputLock_Remove(1);
    EXPECT_EQ(PadInputLock_Current(), 0);
}

}  // namespace
