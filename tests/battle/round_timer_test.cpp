// The round clock: its kind from the rule under each mode, the frames a
// round starts with, one frame's count, the seconds shown, and its snapshot
// block.
#include <gtest/gtest.h>

#include <vector>

#include "battle/loop/round_init.h"
#include "battle_mode_fixture.h"

namespace {

using RoundTimer = BattleModeTest;

// Every case passes through BtlRound_Init, which picks the clock's kind from the play mode and the
// rule word and then loads that kind's frames. A limit of N seconds starts at N * 60 - 1 frames:
// 80 seconds give 4799. Training and tutorial have no limit even though their rule word asks for
// kind 1.
TEST_F(RoundTimer, ARoundStartsWithItsKindsFrames) {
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
        // The play time left: a fresh entry timer's 500 seconds.
        {"arcade training starts from the play time left", 0, 1, 1, 321, 500 * 60},
    };
    for (const Case& c : cases) {
        Reset();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.ruleWords[kRuleTimeKind] = c.timeKind;
        // Only kind -1 keeps these frames; arcade training starts with 321 here and must still end
        // up with 30000.
        g_BtlRoundTimer.framesLeft = c.keptFrames;
        // Stale values, so the zeros expected below can only come from the init.
        g_BtlRoundTimer.expired = 1;
        g_BtlRoundTimer.elapsed = 77;
        BtlRound_Init();
        EXPECT_EQ(g_BtlRoundTimer.framesLeft, c.frames) << c.name;
        EXPECT_EQ(g_BtlRoundTimer.expired, 0) << c.name;
        EXPECT_EQ(g_BtlRoundTimer.elapsed, 0) << c.name;
        EXPECT_EQ(g_BtlRoundTimer.counting, 1) << c.name;
    }
}

TEST_F(RoundTimer, SetKindLimitsTheKind) {
    // Kinds are clamped to -1 through 4, so -5 becomes the keep kind and 9 the kind without a
    // limit.
    const std::pair<int32_t, int32_t> cases[] = {{-5, -1}, {-1, -1}, {0, 0}, {3, 3}, {4, 4}, {9, 4}};
    for (const auto& [given, kept] : cases) {
        BtlRoundTimer_SetKind(given);
        EXPECT_EQ(g_BtlRoundTimer.kind, kept) << given;
    }
}

// Kind 0 shows 45 on its first frame, 2 with 60 frames left, 1 below that
// and 0 at the end, when it has expired.
TEST_F(RoundTimer, AFortyFiveSecondRoundCountsDownToExpiry) {
    // The order matters: the reset loads the frames of the kind set just before it.
    BtlRoundTimer_Init();
    BtlRoundTimer_SetKind(0);
    BtlRoundTimer_Reset();
    EXPECT_EQ(g_BtlRoundTimer.framesLeft, 2699);
    // The seconds shown are the whole seconds left plus one: 2699 / 60 = 44, so 45.
    EXPECT_EQ(BtlRoundTimer_Seconds(true), 45);
    while (g_BtlRoundTimer.framesLeft > 60) BtlRoundTimer_Step(true);
    // An exact 60 frames still give 60 / 60 + 1 = 2; the display drops to 1 one frame later.
    EXPECT_EQ(BtlRoundTimer_Seconds(true), 2);
    BtlRoundTimer_Step(true);
    EXPECT_EQ(BtlRoundTimer_Seconds(true), 1);
    while (g_BtlRoundTimer.framesLeft > 1) {
        EXPECT_EQ(BtlRoundTimer_Seconds(true), 1);
        BtlRoundTimer_Step(true);
    }
    // The last frame still counts as play; the clock expires on the step that takes it from 1 to
    // 0.
    EXPECT_EQ(g_BtlRoundTimer.expired, 0);
    BtlRoundTimer_Step(true);
    EXPECT_EQ(BtlRoundTimer_Seconds(true), 0);
    EXPECT_EQ(g_BtlRoundTimer.expired, 1);
    EXPECT_EQ(g_BtlRoundTimer.elapsed, 2699);
}

// Not running (paused, held, frozen): kinds 0-4 stand still; only the keep
// kind runs on, and it never expires that way.
TEST_F(RoundTimer, OnlyTheKeepKindCountsWhileNotRunning) {
    for (int32_t kind = -1; kind <= 4; ++kind) {
        BtlRoundTimer_Init();
        BtlRoundTimer_SetKind(kind);
        // Set before the reset because the keep kind holds on to it; the other kinds load their
        // own frames over it. With one frame left, the first of three steps reaches 0 and the
        // other two must not go below it.
        g_BtlRoundTimer.framesLeft = 1;
        BtlRoundTimer_Reset();
        const BtlRoundTimer before = g_BtlRoundTimer;
        for (int32_t i = 0; i < 3; ++i) BtlRoundTimer_Step(false);
        const bool keeps = kind == kRoundTimeKeep;
        EXPECT_EQ(g_BtlRoundTimer.elapsed, keeps ? 3 : 0) << kind;
        EXPECT_EQ(g_BtlRoundTimer.framesLeft, keeps ? 0 : before.framesLeft) << kind;
        EXPECT_EQ(g_BtlRoundTimer.expired, 0) << kind;
    }
}

TEST_F(RoundTimer, WithoutALimitTheCockpitShowsMinusOneAndItNeverExpires) {
    BtlRoundTimer_Init();
    BtlRoundTimer_SetKind(kRoundTimeNoLimit);
    BtlRoundTimer_Reset();
    // The elapsed count goes on without a limit, while the -1 in framesLeft is never counted down.
    for (int32_t i = 0; i < 10000; ++i) BtlRoundTimer_Step(true);
    EXPECT_EQ(BtlRoundTimer_Seconds(true), -1);
    EXPECT_EQ(g_BtlRoundTimer.framesLeft, -1);
    EXPECT_EQ(g_BtlRoundTimer.expired, 0);
    EXPECT_EQ(g_BtlRoundTimer.elapsed, 10000);
}

TEST_F(RoundTimer, SecondsAreCappedOnlyWhenAsked) {
    BtlRoundTimer_SetKind(kRoundTimeKeep);
    g_BtlRoundTimer.framesLeft = 100000;
    // 100000 / 60 = 1666, plus one; the cap at 999 applies only when true is passed.
    EXPECT_EQ(BtlRoundTimer_Seconds(false), 1667);
    EXPECT_EQ(BtlRoundTimer_Seconds(true), 999);
}

TEST_F(RoundTimer, TheSnapshotBlockGivesBackTheClock) {
    BtlRoundTimer_Init();
    BtlRoundTimer_SetKind(1);
    BtlRoundTimer_Reset();
    // 690 frames: 690 / 60 = 11, plus one, shows 12.
    g_BtlRoundTimer.framesLeft = 12 * 60 - 30;
    g_BtlRoundTimer.hold = 1;
    g_BtlRoundTimer.counting = 0;
    g_BtlRoundTimer.elapsed = 4321;
    g_BtlRoundTimer.extra = -7;
    ASSERT_EQ(BtlRoundTimer_Seconds(true), 12);
    uint8_t bytes[kRoundTimerSnapshotBytes];
    ASSERT_EQ(BtlRoundTimer_Serialize(bytes, sizeof bytes), 22u);
    // A buffer one byte short is refused with 0, and the bytes saved before must still compare
    // equal below.
    EXPECT_EQ(BtlRoundTimer_Serialize(bytes, sizeof bytes - 1), 0u);
    // The exact bytes are pinned, so a change to the order or width of the saved fields fails
    // here.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 2, 0xB2, 0, 0, 0, 0x10, 0xE1,
                                           0xFF, 0xFF, 0xFF, 0xF9};
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof bytes), expected);

    // Clears the clock, so what is read afterwards must come from the block.
    BtlRoundTimer_Init();
    EXPECT_EQ(BtlRoundTimer_Deserialize(bytes, sizeof bytes - 1), 0u);
    EXPECT_EQ(g_BtlRoundTimer.framesLeft, 0) << "a short block changes nothing";
    ASSERT_EQ(BtlRoundTimer_Deserialize(bytes, sizeof bytes), 22u);
    EXPECT_EQ(BtlRoundTimer_Seconds(true), 12);
    uint8_t again[kRoundTimerSnapshotBytes];
    // Saving again compares all the saved fields at once, including those not checked by name.
    ASSERT_EQ(BtlRoundTimer_Serialize(again, sizeof again), 22u);
    EXPECT_EQ(std::vector<uint8_t>(again, again + sizeof again), expected);
}

}  // namespace
