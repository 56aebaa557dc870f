/*
 * Checks what the battle query natives tell a move script about the round, the stage, the player
 * and the match, and what StdCall passes on. Each test first sets the mode globals, the fakes or
 * the services that hold the facts, then runs a snippet with a fighter or an effect as the current
 * object. The answers depend on that object's side, kind and owner, so the tests change these as
 * well as the facts.
 */
#include <gtest/gtest.h>

#include "chara/moves/named_script_calls.h"
#include "move_table_natives_fixture.h"

namespace {

using BattleQueryNativesTest = MoveTableNativesTest;

TEST_F(BattleQueryNativesTest, RoundStatusShowsTimeRoundAndWinner) {
    // Pool index 0 but side 1, so the win recorded in roundWins[1] is found only when it is looked
    // up by side.
    PLAYER_DATA& fighter = TestFighter(0, 1);
    struct Case {
        int32_t playKind, subMode;
        int32_t timeUnlimited, framesLeft, winnerSide;
        int32_t time, round, winType;
    };
    // Time is the whole part of frames / 60 plus one while frames remain: 1234 gives 20 + 1 = 21
    // and 60 gives 2. None left or a negative count gives 0, 100000 is held at 999, and unlimited
    // time is -1. The round number is replaced by -2 in the tutorial and by -1 in training and
    // survival.
    const Case cases[] = {
        {kPlayKindVersusPlayers, 0, 0, 1234, -1, 21, 2, -1},
        {kPlayKindVersusPlayers, 0, 0, 0, 1, 0, 2, 1},
        {kPlayKindVersusPlayers, 0, 1, 1234, 0, -1, 2, 0},
        {kPlayKindVersusPlayers, 0, 0, 100000, -1, 999, 2, -1},
        {kPlayKindVersusPlayers, 0, 0, -30, -1, 0, 2, -1},
        {kPlayKindTutorial, 0, 0, 60, -1, 2, -2, -1},
        {kPlayKindTraining, 0, 0, 60, -1, 2, -1, -1},
        {kPlayKindSingle, kSubModeSurvival, 0, 60, -1, 2, -1, -1},
    };
    for (const Case& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        g_fakes.round = BtlRoundFacts{};
        g_fakes.round.timeUnlimited = c.timeUnlimited;
        g_fakes.round.framesLeft = c.framesLeft;
        g_fakes.round.winnerSide = c.winnerSide;
        g_fakes.round.round = 2;
        g_fakes.round.roundWins[1] = 1;
        // Clearing the slot drops the table of the case before, so a failed query cannot pass on
        // old values.
        Run("s <- null;");
        RunAs(fighter, "::s <- ::BMvTbl.GetMvRoundStatus();");
        EXPECT_EQ(Run("result <- ::s.Time;"), c.time) << c.framesLeft;
        EXPECT_EQ(Run("result <- ::s.Round;"), c.round) << c.playKind;
        EXPECT_EQ(Run("result <- ::s.WinType;"), c.winType) << c.winnerSide;
        EXPECT_EQ(Run("result <- ::s.isWinRound * 10 + ::s.isLoseRound;"), 10);
    }
}

TEST_F(BattleQueryNativesTest, StageStatusAndModeQueries) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        int32_t playKind, subMode;
        int32_t training, story;
    };
    // Training answers 1, 2 or 3 by kind of practice. Arcade training is a single-player sub mode,
    // so it counts as training and as story.
    const Case cases[] = {
        {kPlayKindTraining, 0, 1, 0},          {kPlayKindSingle, kSubModeArcadeTraining, 1, 1},
        {kPlayKindSingle, kSubModeNormal, 0, 1}, {kPlayKindTutorial, 0, 2, 0},
        {kPlayKindSkillTraining, 0, 3, 0},     {kPlayKindVersusCpu, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        EXPECT_EQ(Call(fighter, "GetMvStageStatus().IsTrainingBattle()"), c.training) << c.playKind << c.subMode;
        EXPECT_EQ(Call(fighter, "GetMvStageStatus().IsStoryBattle()"), c.story) << c.playKind << c.subMode;
    }

    BtlScriptQueryServices queries;
    queries.selectedChara = [](int32_t side) { return side == 0 ? 11 : 22; };
    BtlScriptQueries_SetServices(queries);
    g_BtlModeInfo.side = 1;
    // Side 1 is the player's, so the player's character is 22 and the opponent's is side 0's 11:
    // 11 * 100 + 22 = 1122.
    EXPECT_EQ(Call(fighter, "GetMvStageStatus().GetCpuChara() * 100 + ::BMvTbl.GetMvStageStatus().GetPcChara()"),
              1122);
    // The start side is 1 and the fighter stands on side 0, so the sum is 1 * 10 + 0.
    EXPECT_EQ(Call(fighter, "GetMvStageStatus().GetStartSide() * 10 + ::BMvTbl.IsStartSide()"), 10);

    PL_EFFECT& effect = TestEffect(0, fighter);
    fighter.playerNo = 3;
    effect.playerNo = 3;
    EXPECT_EQ(Call(fighter, "GetPlayerNo()"), 3);
    // The effect carries player number 3 too, yet the native answers -1 for it.
    EXPECT_EQ(Call(effect, "GetPlayerNo()"), -1);

    // Round actions are reported on the owner of the object's player.
    Call(effect, "SetRoundStart()");
    Call(effect, "SetRoundEnd()");
    Call(effect, "SetRoundStartType(4)");
    EXPECT_EQ(fighter.resultFlags, kResultNoEntranceMotion | kResultNoResultMotion);
    EXPECT_EQ(fighter.roundStartType, 4);

    // Offline match kinds; without an owner nothing is filled.
    MoveTableServices services = FakeMoveTableServices();
    services.matchKind = [] { return 1; };
    MoveTable_SetServices(services);
    EXPECT_EQ(Call(fighter, "GetMvNetworkInfo().NetworkVsMode * 10 + ::BMvTbl.GetMvNetworkInfo().NetworkVsControlType"),
              19);
    fighter.ownerPlayer = nullptr;
    EXPECT_EQ(Call(fighter, "GetMvNetworkInfo().NetworkVsMode"), -1);
}

TEST_F(BattleQueryNativesTest, StdCallPassesTheIntegerParametersInPlace) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // Word 0 is the type and parameter i goes to word i + 1. The string leaves a 0 in its place,
    // so the 3 after it stays in word 3.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvIf.StdCall({type = 7, param = [1, \"a\", 3]});"), 1);
    const int32_t expected[11] = {7, 1, 0, 3, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(g_fakes.stdCall[i], expected[i]) << i;

    RunAs(fighter, "::BMvIf.StdCall({type = 2, param = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]});");
    // Eleven words hold the type and ten parameters; the tenth lands in the last word.
    EXPECT_EQ(g_fakes.stdCall[10], 10);

    struct Case {
        const char* call;
        uint16_t stopped;
        int32_t result;
    };
    // Refused are a type of 0, a call while the fighter's stop id 5 is the stopped one, and an
    // argument that is no table.
    const Case refused[] = {
        {"StdCall({type = 0, param = [1]})", 0, 0},
        {"StdCall({type = 3})", 5, 0},
        {"StdCall(3)", 0, 0},
    };
    fighter.stopTimeId = 5;
    for (const Case& c : refused) {
        g_fakes.stdCalls = 0;
        StopId(c.stopped);
        EXPECT_EQ(RunAs(fighter, std::string("result <- ::BMvIf.") + c.call + ";"), c.result) << c.call;
        EXPECT_EQ(g_fakes.stdCalls, 0) << c.call;
    }
}

}  // namespace
