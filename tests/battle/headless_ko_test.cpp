// A CPU against CPU match of the sample fighters plays itself to its end:
// the fighters walk in, hit each other down, and the match finishes by KO
// and hands over to the winner demo, after every round the rules ask for.
#include <gtest/gtest.h>

#include "battle/loop/round_state.h"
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
        const int32_t round = g_BtlWinMarks.roundWords[kWinWordRoundIndex];
        if (round == lastRound) continue;
        ++end.roundsPlayed;
        lastRound = round;
    }
    end.scene = g_SceneState.scene;
    end.winner = g_BtlRoundState.winner;
    end.endKind = g_BtlRoundState.endKind;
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
    }
}

}  // namespace
