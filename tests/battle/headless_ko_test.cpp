// A CPU against CPU match of the sample fighters plays itself to its end:
// the fighters walk in, hit each other down, and the match finishes by KO
// and hands over to the winner demo, after every round the rules ask for.
#include <gtest/gtest.h>

#include <vector>

#include "battle/loop/round_state.h"
#include "battle/records/finish_list.h"
#include "battle/records/win_marks.h"
#include "shell/scene_state.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFrameLimit = 36000;

// What the match left when it stopped (the harness resets the battle's
// records when it goes).
struct MatchEnd {
    int32_t frames = 0;
    int32_t roundsPlayed = 0;
    int32_t scene = 0;
    int32_t winner = -1;
    int32_t endKind = kRoundRunning;
    int32_t finishKind = 0;
    int32_t koKind = 0;  // the knocked-out fighter's, as the finish list gave it
    int32_t strikeKind = 0, throwKind = 0;  // the finish list's kinds of each way
};

MatchEnd PlayMatch(int32_t rounds) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    options.rounds = rounds;
    BattleHarness battle{options};
    EXPECT_TRUE(battle.Ready()) << battle.Error();
    MatchEnd end;
    if (!battle.Ready()) return end;
    int32_t lastRound = -1;
    for (; end.frames < kFrameLimit && g_SceneState.scene != kSceneWinDemo; ++end.frames) {
        battle.Step();
        for (int32_t side = 0; side < 2; ++side)
            if (BattleHarness::Fighter(side).koFlag != 0) end.koKind = BattleHarness::Fighter(side).koFlag;
        const int32_t round = g_BtlWinMarks.roundWords[kWinWordRoundIndex];
        if (round == lastRound) continue;
        ++end.roundsPlayed;
        lastRound = round;
    }
    end.scene = g_SceneState.scene;
    end.winner = g_BtlRoundState.winner;
    end.endKind = g_BtlRoundState.endKind;
    end.finishKind = g_BtlRoundState.finishKind;
    end.strikeKind = CBtlFinishList_KoKind(g_BtlFinishList, 0);
    end.throwKind = CBtlFinishList_KoKind(g_BtlFinishList, 1);
    return end;
}

TEST(HeadlessKoTest, CpuMatchEndsByKnockOutInTheWinnerDemo) {
    for (int32_t rounds : {1, 2}) {
        SCOPED_TRACE(rounds);
        const MatchEnd end = PlayMatch(rounds);
        EXPECT_EQ(end.scene, kSceneWinDemo);
        EXPECT_LT(end.frames, kFrameLimit);
        EXPECT_TRUE(end.winner == 0 || end.winner == 1) << end.winner;
        EXPECT_EQ(end.endKind, kRoundKo);
        EXPECT_GE(end.roundsPlayed, rounds);
        // The KO's finish kind is the one the sample finish list gave the
        // knocking-out blow.
        EXPECT_EQ(end.strikeKind, 1);
        EXPECT_EQ(end.throwKind, 2);
        EXPECT_TRUE(end.koKind == end.strikeKind || end.koKind == end.throwKind) << end.koKind;
        EXPECT_EQ(end.finishKind, end.koKind);
    }
}

// A round of CPU against CPU in which a hit leaves the struck fighter with
// exactly 0 life: the battle is played until a fighter loses life, then that
// frame is run again from the snapshot before it with the fighter's life set
// to the damage it took, so the same hit empties the life bar exactly. A
// guarded hit (chip damage knocks nobody out) is let pass and the next one
// tried.
TEST(HeadlessKoTest, HitLeavingExactlyZeroLifeEndsTheRoundByKnockOut) {
    BattleHarnessOptions options;
    options.chara[1] = 1;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
    int32_t struck = -1;
    for (int32_t frame = 0; frame < kFrameLimit && struck < 0 && g_BtlRoundState.endKind == kRoundRunning; ++frame) {
        ASSERT_TRUE(battle.Save(before));
        const int32_t life[2] = {BattleHarness::Fighter(0).hp, BattleHarness::Fighter(1).hp};
        battle.Step();
        for (int32_t side = 0; side < 2 && struck < 0; ++side) {
            const int32_t damage = life[side] - BattleHarness::Fighter(side).hp;
            if (damage <= 0 || BattleHarness::Fighter(side).koFlag) continue;
            ASSERT_TRUE(battle.Save(after));
            ASSERT_TRUE(battle.Load(before));
            BattleHarness::Fighter(side).hp = damage;
            battle.Step();
            if (BattleHarness::Fighter(side).koFlag) {
                struck = side;
                break;
            }
            ASSERT_TRUE(battle.Load(after));  // guarded: the match goes on as it was
        }
    }
    ASSERT_GE(struck, 0) << "no hit landed";
    EXPECT_EQ(BattleHarness::Fighter(struck).hp, 0);
    for (int32_t frame = 0; frame < kFrameLimit && g_BtlRoundState.endKind == kRoundRunning; ++frame) battle.Step();
    EXPECT_EQ(g_BtlRoundState.endKind, kRoundKo);
    EXPECT_EQ(g_BtlRoundState.winner, 1 - struck);
}

}  // namespace
