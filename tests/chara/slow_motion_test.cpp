// Slow motion: which frames hold the world, how entries are added, freed
// and reused, and the table's snapshot size.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chara/timing/slow_motion.h"

namespace {

class SlowMotion : public ::testing::Test {
protected:
    void SetUp() override { Slowmotion_Reset(); }
    void TearDown() override { Slowmotion_Reset(); }
};

// The hold of each of `frames` steps as a text of 0s and 1s.
std::string Holds(int frames) {
    std::string holds;
    for (int i = 0; i < frames; ++i) {
        Slowmotion_Step();
        holds += char('0' + Slowmotion_GetHold());
    }
    return holds;
}

TEST_F(SlowMotion, TheStrongestRunningEntryDecidesWhichFramesHold) {
    struct Case {
        const char* name;
        std::vector<BtlSlowMotionEntry> entries;
        std::string holds;
    } cases[] = {
        {"power 5000 holds every second frame", {{0, 20, 5000, 0, 0, 0}}, "010101"},
        {"power 10000 holds every frame", {{0, 20, 10000, 0, 0, 0}}, "111111"},
        {"the last frame of an entry never holds", {{0, 3, 10000, 0, 0, 0}}, "110000"},
        // The weaker entry ticks on the even frames, the stronger decides.
        {"the larger power after decay decides", {{0, 20, 5000, 0, 0, 0}, {1, 20, 5100, 0, 5000, 0}}, "101010"},
        {"a decaying entry ends when its power is spent", {{0, 20, 6000, 2000, 5000, 0}}, "100000"},
        {"timed entries hold two frames in five", {{-1, 30, 4000, 0, 0, 0}}, "0010100101"},
    };
    for (const Case& c : cases) {
        Slowmotion_Reset();
        g_BtlSlowMotion.entries = c.entries;
        EXPECT_EQ(Holds(int(c.holds.size())), c.holds) << c.name;
    }
    // The spent entry was freed by the step.
    Slowmotion_Reset();
    g_BtlSlowMotion.entries = {{0, 20, 6000, 2000, 5000, 0}};
    Holds(3);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].side, -1);
}

TEST_F(SlowMotion, AddFreesByKindAndReusesSlotsWhoseTimeRanOut) {
    Slowmotion_Add({0, 1, 9000, 0, 0, 0}, 0);
    Slowmotion_Add({1, 10, 3000, 0, 0, 0}, 0);
    // The first entry's time runs out with its power left: not freed, but
    // the next add takes its slot.
    Holds(1);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].power, 9000);
    Slowmotion_Add({1, 7, 2000, 0, 0, 0}, 0);
    ASSERT_EQ(g_BtlSlowMotion.entries.size(), 2u);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].frames, 7);

    // (side, frames) of each slot after adding {side 1, 9 frames}.
    struct Case {
        int32_t kind;
        std::vector<std::pair<int32_t, int32_t>> slots;
    } cases[] = {
        {0, {{1, 5}, {0, 5}, {1, 9}}},  // keeps all, appends
        {2, {{1, 9}, {0, 5}}},          // frees the owner's, takes its slot
        {3, {{1, 5}, {1, 9}}},          // frees the others'
        {5, {{1, 9}, {-1, 0}}},         // frees all
    };
    for (const Case& c : cases) {
        g_BtlSlowMotion.entries = {{1, 5, 100, 0, 0, 0}, {0, 5, 100, 0, 0, 0}};
        Slowmotion_Add({1, 9, 100, 0, 0, 0}, c.kind);
        std::vector<std::pair<int32_t, int32_t>> slots;
        for (const BtlSlowMotionEntry& e : g_BtlSlowMotion.entries) slots.push_back({e.side, e.frames});
        EXPECT_EQ(slots, c.slots) << c.kind;
    }

    Slowmotion_Reset();
    Slowmotion_AddTimed(0);
    EXPECT_TRUE(g_BtlSlowMotion.entries.empty());
    Slowmotion_AddTimed(12);
    ASSERT_EQ(g_BtlSlowMotion.entries.size(), 1u);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].frames, 12);
}

TEST_F(SlowMotion, TheSnapshotIsEightBytesAndSixWordsAnEntry) {
    Slowmotion_Resize(3);
    g_BtlSlowMotion.entries[2] = {1, 9, 300, 1, 20, 1};
    g_BtlSlowMotion.skipFlag = 1;
    std::vector<uint8_t> saved(256);
    ASSERT_EQ(BtlSlowMotion_SaveRecord(g_BtlSlowMotion, saved.data(), saved.size()), 8u + 24u * 3);
    Slowmotion_Reset();
    ASSERT_EQ(BtlSlowMotion_LoadRecord(g_BtlSlowMotion, saved.data(), 8 + 24 * 3), 8u + 24u * 3);
    EXPECT_EQ(g_BtlSlowMotion.entries[0].side, 0);
    EXPECT_EQ(g_BtlSlowMotion.entries[2].accumulator, 20);
    EXPECT_EQ(Slowmotion_GetHold(), 1);
}

}  // namespace
