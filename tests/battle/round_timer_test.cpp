// The round timer: its setting from the rule under each mode, the frames a
// round starts with, the seconds shown, and its snapshot block.
#include <gtest/gtest.h>

#include <vector>

#include "battle/loop/round_init.h"
#include "battle_mode_fixture.h"

namespace {

using RoundTimer = BattleModeTest;

TEST_F(RoundTimer, ARoundStartsWithItsSettingsFrames) {
    struct Case {
        const char* name;
        int32_t playKind, subMode, timeKind, keptFrames, frames;
    } cases[] = {
        {"versus, 80 seconds", 1, 8, 1, 0, 4799},
        {"versus, 45 seconds", 1, 8, 0, 0, 2699},
        {"versus, 120 seconds", 2, 8, 3, 0, 7199},
        {"versus, no limit", 1, 8, 4, 0, -1},
        {"versus, kind 7", 1, 8, 7, 0, -1},
        {"versus, kind -1 keeps", 1, 8, -1, 500, 500},
        {"training", 3, 8, 1, 0, -1},
        {"tutorial", 4, 8, 1, 0, -1},
        {"arcade training keeps", 0, 1, 1, 321, 321},
    };
    for (const Case& c : cases) {
        Reset();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.ruleWords[kRuleTimeKind] = c.timeKind;
        g_BtlRoundTimer.frames = c.keptFrames;
        g_BtlRoundTimer.timeOver = 1;
        BtlRound_Init();
        EXPECT_EQ(g_BtlRoundTimer.frames, c.frames) << c.name;
        EXPECT_EQ(g_BtlRoundTimer.timeOver, 0) << c.name;
        EXPECT_EQ(g_BtlRoundTimer.hold, 1) << c.name;
    }
}

TEST_F(RoundTimer, SecondsRoundUpAndCap) {
    struct Case {
        int32_t frames, seconds, capped;
    } cases[] = {{4799, 80, 80}, {60, 1, 1}, {61, 2, 2}, {1, 1, 1}, {0, 0, 0}, {-1, -1, -1}, {100000, 1667, 999}};
    for (const Case& c : cases) {
        g_BtlRoundTimer.frames = c.frames;
        EXPECT_EQ(BtlRoundTimer_SecondsLeft(false), c.seconds) << c.frames;
        EXPECT_EQ(BtlRoundTimer_SecondsLeft(true), c.capped) << c.frames;
    }
}

TEST_F(RoundTimer, TheSnapshotBlockGivesBackEveryWord) {
    const BtlRoundTimer running{1, 3, 4321, 1, -7, 120};
    g_BtlRoundTimer = running;
    uint8_t bytes[kRoundTimerSnapshotBytes];
    ASSERT_EQ(BtlRoundTimer_Save(bytes, sizeof bytes), kRoundTimerSnapshotBytes);
    EXPECT_EQ(BtlRoundTimer_Save(bytes, sizeof bytes - 1), 0u);

    g_BtlRoundTimer = BtlRoundTimer{};
    EXPECT_EQ(BtlRoundTimer_Load(bytes, sizeof bytes - 1), 0u);
    EXPECT_EQ(g_BtlRoundTimer.frames, -1) << "a short block changes nothing";
    ASSERT_EQ(BtlRoundTimer_Load(bytes, sizeof bytes), kRoundTimerSnapshotBytes);
    const BtlRoundTimer& t = g_BtlRoundTimer;
    EXPECT_EQ(std::vector<int32_t>({t.timeOver, t.setting, t.frames, t.hold, t.holdCounter, t.baseSeconds}),
              std::vector<int32_t>({1, 3, 4321, 1, -7, 120}));
    uint8_t again[kRoundTimerSnapshotBytes];
    ASSERT_EQ(BtlRoundTimer_Save(again, sizeof again), kRoundTimerSnapshotBytes);
    EXPECT_EQ(std::vector<uint8_t>(again, again + sizeof again), std::vector<uint8_t>(bytes, bytes + sizeof bytes));
}

}  // namespace
