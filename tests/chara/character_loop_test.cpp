#include "chara/loop/character_loop.h"

#include <gtest/gtest.h>

#include "chara/timing/being_hit.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/stop_time.h"
#include "character_loop_fixture.h"

namespace {

using LoopTest = CharacterLoopTest;
using Strings = std::vector<std::string>;

PL_EFFECT* g_spawned = nullptr;

TEST_F(LoopTest, AnEffectCreatedInTheFirstPassTakesItsFirstUpdateInTheSecondWithoutPreUpdate) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    Fighter(1, 1);
    g_spawned = nullptr;
    // The fighter's frame update creates an effect once, as a script would.
    g_BtlLoopServices.callFrameUpdate = [](CHARA_DATA& o, CharaAnimEvents&, bool&) {
        Note("frame", o);
        if (&o == &g_BtlPlayerPool[0] && !g_spawned) {
            g_spawned = &Effect(9, g_BtlPlayerPool[0]);
            BtlCharaUpdateList_Append(*g_spawned);
        }
        return false;
    };
    BtlCharaUpdate_Loop();

    ASSERT_NE(g_spawned, nullptr);
    EXPECT_EQ(Steps("pre"), (Strings{"pre:f0", "pre:f1"}));
    EXPECT_EQ(Steps("motion"), (Strings{"motion:f0", "motion:f1", "motion:e9"}));
    EXPECT_EQ(Steps("frame"), (Strings{"frame:f0", "frame:f1", "frame:e9"}));
    // The whole frame in order: pre-update pass, pre-motion pass, input, U1,
    // pushes, U2 and the pushes of the new objects.
    EXPECT_EQ(Log(), (Strings{"pre:f0", "pre:f1", "motion:f0", "motion:f1", "input", "player:f0",
                              "frame:f0", "player:f1", "frame:f1", "push", "motion:e9", "frame:e9", "push-first"}));
    EXPECT_EQ(g_BtlCharaUpdateList.entries[2].flags & kUpdateFirstPending, kUpdateFirstPending);
    EXPECT_EQ(fighter.stateWords[1], 1);
    EXPECT_EQ(g_spawned->stateWords[1], 1);
}

TEST_F(LoopTest, AHaltedBattleSkipsThePreStepsButStillUpdatesObjectsThatAreNotFrozen) {
    PLAYER_DATA& running = Fighter(0, 0);
    PLAYER_DATA& frozen = Fighter(1, 1);
    PL_EFFECT& exempt = Effect(0, frozen);
    exempt.objectFlags = 0x400000;  // runs through stop time
    running.stopTimeId = 3;
    frozen.stopTimeId = exempt.stopTimeId = 5;
    g_BtlLoopServices.pauseKind = [] { return 10; };
    BtlStopTimeEntry stop;  // the running fighter's stop time stops the others
    stop.pending = 0;
    stop.ownerId = 3;
    stop.timer = 100;
    BtlStopTimeList_Put(stop);
    BtlCharaUpdate_Loop();

    EXPECT_TRUE(Steps("pre").empty());
    EXPECT_TRUE(Steps("motion").empty());
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 1u);
    EXPECT_EQ(g_BtlStopTimeList.entries[0].timer, 100);  // stop time does not count down either
    EXPECT_EQ(Steps("frame"), (Strings{"frame:f0", "frame:e0"}));
    EXPECT_EQ(Steps("player-frozen"), (Strings{"player-frozen:f1"}));
    EXPECT_EQ(running.stateWords[1], 1);
    EXPECT_EQ(frozen.stateWords[1], 0);
    EXPECT_EQ(exempt.stateWords[1], 1);
}

TEST_F(LoopTest, ASceneHoldingTheLoopStopsItBeforeTheListIsRebuilt) {
    Fighter(0, 0);
    const uint8_t hold[2] = {0, 1};
    g_BtlSuspendRecord = hold;
    g_BtlTrainingSettings.countdowns[4] = 7;
    EXPECT_TRUE(BtlChara_IsSuspended());
    EXPECT_EQ(BtlCharaUpdate_Loop(), 7);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(g_BtlCharaUpdateList.count, 0);

    const uint8_t released[2] = {0, 0};
    g_BtlSuspendRecord = released;
    EXPECT_FALSE(BtlChara_IsSuspended());
    EXPECT_EQ(BtlCharaUpdate_Loop(), 6);
    EXPECT_EQ(Steps("frame"), (Strings{"frame:f0"}));
}

TEST_F(LoopTest, FightersRunTheirSecondCommandCheckOnlyWhileTheirFrameAllowsACancel) {
    Fighter(0, 0);
    Fighter(1, 1).moveAllowed = 0;  // in hit stop: no frame runs
    Fighter(2, 0);
    g_BtlLoopServices.activeSlotFlag = [](const CHARA_DATA& o) { return &o != &g_BtlPlayerPool[2]; };
    BtlCharaUpdate_Loop();
    EXPECT_EQ(Steps("command"), (Strings{"command:f0"}));
    EXPECT_EQ(Steps("frame"), (Strings{"frame:f0", "frame:f2"}));
}

TEST_F(LoopTest, ReverseCorrectionDecaysFasterWhileItIsSmall) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    Fighter(1, 1);
    fighter.reverseCorrect = 9500;
    for (int32_t frame = 1; frame <= 20; ++frame) {
        BtlCharaUpdate_Loop();
        EXPECT_EQ(fighter.reverseCorrect, 9500 - 25 * frame);
    }
    BtlCharaUpdate_Loop();
    EXPECT_EQ(fighter.reverseCorrect, 9000 - 32);

    struct Case {
        int32_t value;
        int32_t timer;
        int32_t valueAfter;
        int32_t timerAfter;
    };
    const Case cases[] = {
        {5000, 2, 5000, 1}, {5001, 0, 4961, 0}, {2001, 0, 1946, 0}, {1000, 0, 930, 0}, {50, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        fighter.reverseCorrect = c.value;
        fighter.reverseCorrectTimer = c.timer;
        ReverseCorrect_Step(fighter);
        EXPECT_EQ(fighter.reverseCorrect, c.valueAfter) << c.value;
        EXPECT_EQ(fighter.reverseCorrectTimer, c.timerAfter) << c.value;
    }
}

TEST_F(LoopTest, OnlyTheActiveFighterInPlayStepsItsReverseCorrectionAndLifeGauge) {
    PLAYER_DATA& active = Fighter(0, 0);
    PLAYER_DATA& partner = Fighter(2, 0);
    partner.playerFlags |= kPlayerFlag_TagPartner;
    PLAYER_DATA& outOfPlay = Fighter(1, 1);
    active.reverseCorrect = partner.reverseCorrect = outOfPlay.reverseCorrect = 100;
    outOfPlay.outOfPlay = 1;
    g_BtlLoopServices.updateGaugeDisplay = [](CHARA_DATA& o) { Note("gauge", o); };
    BtlCharaUpdate_Loop();
    EXPECT_EQ(active.reverseCorrect, 30);
    EXPECT_EQ(partner.reverseCorrect, 100);
    EXPECT_EQ(outOfPlay.reverseCorrect, 100);
    EXPECT_EQ(Steps("gauge"), (Strings{"gauge:f0"}));

    // A side with a fighter being hit keeps its gauge until the hit ends.
    Log().clear();
    active.boundPending.kind = kReactionPlain;
    BtlCharaUpdate_Loop();
    EXPECT_TRUE(Steps("gauge").empty());
    active.guardStatus = 1;  // guarding is not being hit
    BtlCharaUpdate_Loop();
    EXPECT_EQ(Steps("gauge"), (Strings{"gauge:f0"}));

    // A held partner counts too, unless its owner's hit-check option is set.
    Log().clear();
    partner.captureState = 1;
    BtlCharaUpdate_Loop();
    EXPECT_TRUE(Steps("gauge").empty());
    partner.playerFlags |= kPlayerFlag_HitCheckOption;
    EXPECT_TRUE(BtlSide_IsFreeOfHits(0));
}

TEST_F(LoopTest, SideAndGlobalCountdownsRunEveryFrameAndTheLastIsTheResult) {
    BTL_PLAYER_RECORD& side0 = g_BtlPlayerRecords[0];
    side0.dmgReduce = 100;
    side0.dmgReduceTimer = 2;
    side0.dmgReduceRecover = 30;
    g_BtlTrainingSettings.countdowns[0] = 1;
    g_BtlTrainingSettings.countdowns[4] = 3;
    const int32_t expectedValues[] = {100, 70, 40, 10, 0};
    const int32_t expectedResults[] = {2, 1, 0, 0, 0};
    for (int32_t frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(BtlCharaUpdate_Loop(), expectedResults[frame]);
        EXPECT_EQ(side0.dmgReduce, expectedValues[frame]) << frame;
    }
    EXPECT_EQ(g_BtlTrainingSettings.countdowns[0], 0);
}

TEST_F(LoopTest, TrainingValueInputDisplayAndPadFeedFollowTheModeAndRound) {
    g_BtlTrainingSettings.setting = 4;
    BtlCharaUpdate_Loop();
    EXPECT_EQ(g_BtlTrainingSettings.frameValue, 0);
    g_BtlModeInfo.playKind = kPlayKindTraining;
    BtlCharaUpdate_Loop();
    EXPECT_EQ(g_BtlTrainingSettings.frameValue, 4);
    g_BtlTrainingSettings.setting = 9;
    BtlCharaUpdate_Loop();
    EXPECT_EQ(g_BtlTrainingSettings.frameValue, 0);

    g_BtlLoopServices.padPushDisplay = [](int32_t side) { Log().push_back("display" + std::to_string(side)); };
    g_BtlLoopServices.padFrameStep = [] { Log().push_back("feed"); };
    Log().clear();
    g_BtlPadFeedFlag = 1;
    BtlCharaUpdate_Loop();  // no round runs: no feed
    g_BtlRoundFlow.phase = 2;
    BtlCharaUpdate_Loop();
    EXPECT_EQ(Log(), (Strings{"display0", "display1", "input", "push", "push-first", "feed", "display0", "display1",
                              "input", "push", "push-first"}));

    Log().clear();
    g_BtlOnlineInputState.active = 1;
    g_BtlOnlineInputState.dir[1] = 6;
    g_BtlOnlineInputState.buttons[1] = 0x805;
    g_BtlInputDisplay[1].newest = 3;
    BtlCharaUpdate_Loop();
    EXPECT_TRUE(Steps("display0").empty());
    const BtlInputDisplayEntry& entry = g_BtlInputDisplay[1].entries[3];
    EXPECT_EQ(entry.dir, 6);
    const uint8_t expected[kInputDisplayButtons] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    for (int32_t button = 0; button < kInputDisplayButtons; ++button) EXPECT_EQ(entry.buttons[button], expected[button]);
}

TEST_F(LoopTest, SubCharactersDrawNextToTheirParent) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.drawPrio = 500;
    PL_EFFECT& above = Effect(0, fighter, 250);
    PL_EFFECT& below = Effect(1, fighter, 250);
    PL_EFFECT& plain = Effect(2, fighter, 200);
    above.drawPrioKind = kDrawPrioAboveParent;
    below.drawPrioKind = kDrawPrioBelowParent;
    plain.drawPrioKind = kDrawPrioAboveParent;
    plain.drawPrio = 100;
    BtlCharaUpdate_Loop();
    EXPECT_EQ(above.drawPrio, 501);
    EXPECT_EQ(below.drawPrio, 499);
    EXPECT_EQ(plain.drawPrio, 100);
}

}  // namespace
