/*
 * Checks the ring of input states that command recognition can look back through, and the
 * direction masks that go with it. A frame's direction and buttons are packed into one word;
 * adding it either extends the newest entry or opens a new one with its press and release edges.
 * The tests then read the entry at the cursor or step back from it.
 */
#include "input/input_history.h"

#include <gtest/gtest.h>

#include "input/command_directions.h"
#include "support/input_history_builder.h"

namespace {

// The cursor stands on the entry last written, not on the next free one.
const InputHistoryEntry& Newest(const InputHistory& history) { return history.entries[history.cursor]; }

TEST(InputHistoryTest, APressIsItsOwnEntryAndTheHoldThatFollowsGrowsWithItsCounter) {
    InputHistory history;
    EXPECT_TRUE(InputHistory_Add(history, InputHistory_Word(5, 0x1)));
    EXPECT_EQ(Newest(history).pressed, 0x1u | 1u << 20);
    EXPECT_TRUE(InputHistory_Add(history, InputHistory_Word(5, 0x1)));
    // The second frame opened a new entry because the press edge was gone. These 198 frames only
    // extend it, giving a duration of 1 + 198 = 199, while the hold counter also includes the
    // press frame and reaches 200.
    for (int32_t frame = 2; frame < 200; ++frame) EXPECT_FALSE(InputHistory_Add(history, InputHistory_Word(5, 0x1)));

    const InputHistoryEntry& held = Newest(history);
    EXPECT_EQ(held.pressed, 0u);
    EXPECT_EQ(held.duration, 199);
    EXPECT_EQ(held.holdCounters[0], 200);
    EXPECT_EQ(history.entries[InputHistory_Older(history.cursor)].duration, 1);
    EXPECT_EQ(history.length, kInputHistoryLength);

    InputHistory_Add(history, InputHistory_Word(6, 0));
    EXPECT_EQ(Newest(history).released, 0x1u | 1u << 20);
    EXPECT_EQ(Newest(history).pressed, 1u << 26);
    EXPECT_EQ(Newest(history).holdCounters[0], 0);
}

TEST(InputHistoryTest, HoldCountersStopAt65520) {
    InputHistory history;
    InputHistory_Add(history, 0x80);
    InputHistory_Add(history, 0x80);
    // Starting one below the limit saves 65,519 adds: the next add reaches 65520 and the one after
    // must leave it there.
    history.entries[history.cursor].holdCounters[7] = 65519;
    InputHistory_Add(history, 0x80);
    InputHistory_Add(history, 0x80);
    EXPECT_EQ(Newest(history).holdCounters[7], kHistoryHoldCounterMax);
}

TEST(InputHistoryTest, TheRingWrapsAndThe121stStateOverwritesTheOldest) {
    InputHistory history;
    // Neighbouring states differ, so each add opens an entry. State n lands at index n modulo 120,
    // which puts 120 at index 0 and 121 at index 1, over the first.
    for (uint32_t state = 1; state <= 121; ++state) InputHistory_Add(history, state << 1);
    EXPECT_EQ(history.cursor, 1);
    EXPECT_EQ(history.length, kInputHistoryLength);
    EXPECT_EQ(Newest(history).state, 121u << 1);
    EXPECT_EQ(history.entries[0].state, 120u << 1);
    // The first state went; the oldest one left is the second.
    EXPECT_EQ(history.entries[2].state, 2u << 1);
    EXPECT_EQ(history.entries[InputHistory_Older(history.cursor, 119)].state, 2u << 1);

    InputHistory_Clear(history);
    EXPECT_EQ(history.cursor, 0);
    EXPECT_EQ(history.length, 0);
    EXPECT_EQ(history.entries[2].state, 0u);
}

TEST(InputHistoryTest, DirectionsAreOneBitPerDigitWithNeutralShared) {
    EXPECT_EQ(InputHistory_Word(5, 0), 1u << 20);
    EXPECT_EQ(InputHistory_Word(0, 0), 1u << 20);
    EXPECT_EQ(InputHistory_Word(6, 0x3), 0x3u | 1u << 26);
    EXPECT_EQ(InputHistory_Word(200, 0x1000), 1u << 20);  // no direction, and only 12 buttons

    // Bit n stands for digit n, and mirroring swaps left with right: 6 becomes 4, 9 becomes 7, 2
    // stays. The next line shows the bits for 5 and 10 being dropped.
    EXPECT_EQ(CommandDirection_Mirror(0x2 | 0x40 | 0x200 | 0x4), 0x8u | 0x10 | 0x80 | 0x4);
    EXPECT_EQ(CommandDirection_Mirror(0x1 | 0x100 | 0x20 | 0x400), 0x1u | 0x100);

    uint8_t table[kCommandDirectionSnapshotSize];
    ASSERT_EQ(CommandDirection_SaveTable(table, sizeof table), kCommandDirectionSnapshotSize);
    EXPECT_EQ(table[4 * 6 + 3], 0x40);
    EXPECT_EQ(CommandDirection_LoadTable(table, sizeof table), kCommandDirectionSnapshotSize);
    EXPECT_EQ(CommandDirection_LoadTable(table, sizeof table - 1), 0u);
    EXPECT_EQ(CommandDirection_SaveTable(table, sizeof table - 1), 0u);
    // Three bits in one entry are refused, although the size is right.
    table[3] = 0x7;
    EXPECT_EQ(CommandDirection_LoadTable(table, sizeof table), 0u);
}

}  // namespace
