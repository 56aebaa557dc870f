#include "chara/loop/character_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chara/state/side_gauge_services.h"
#include "chara/timing/being_hit.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/stop_time.h"
#include "character_loop_fixture.h"
#include "script/chara_status_data.h"
#include "sprite/kdx6_pattern.h"

namespace {

using LoopTest = CharacterLoopTest;
using Strings = std::vector<std::string>;

PL_EFFECT* g_spawned = nullptr;

// What the loop's own steps left on an object by the time its frame update
// runs: "<object> pre<frame counter> motion<turn delay> player<command-info
// frames> input<history length> at<x>" (the last three only for fighters).
std::string StepsDone(const CHARA_DATA& object) {
    std::string seen = CharacterLoopTest::Name(object) + " pre" + std::to_string(object.frameCounter) + " motion" +
                       std::to_string(object.turnDelay);
    if (const PLAYER_DATA* fighter = object.objectType == kObjectTypeFighter ? object.GetOwnerPlayer() : nullptr)
        seen += " player" + std::to_string(fighter->cmdInfo[0].frame) + " input" +
                std::to_string(fighter->inputHistory.length) + " at" + std::to_string(fighter->posX);
    return seen;
}

std::vector<std::string> g_seen;

TEST_F(LoopTest, AnEffectCreatedInTheFirstPassTakesItsFirstUpdateInTheSecondWithoutPreUpdate) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PLAYER_DATA& other = Fighter(1, 1);
    g_spawned = nullptr;
    g_seen.clear();
    // The fighter's animation step creates an effect once, as a frame event
    // would; every frame update notes what the other steps did before it.
    CharaMoveStepServices steps;
    steps.animStep = [](CHARA_DATA& o, CharaAnimEvents&) {
        Note("frame", o);
        g_seen.push_back(StepsDone(g_BtlPlayerPool[0]) + ", " + StepsDone(g_BtlPlayerPool[1]) +
                         (g_spawned ? ", " + StepsDone(*g_spawned) : ""));
        if (&o == &g_BtlPlayerPool[0] && !g_spawned) {
            g_spawned = &Effect(9, g_BtlPlayerPool[0]);
            BtlCharaUpdateList_Append(*g_spawned);
        }
        return false;
    };
    CharaMoveSteps_SetServices(steps);
    fighter.speed.x = 256;  // its move of the first pass shows once the pushes place it
    BtlCharaUpdate_Loop();

    ASSERT_NE(g_spawned, nullptr);
    EXPECT_EQ(Steps("frame"), (Strings{"frame:f0", "frame:f1", "frame:e9"}));
    // Both fighters had their pre-update, pre-motion and input before the
    // first frame update; each fighter's own frame step comes just before
    // its update. The pushes between the passes placed the first fighter's
    // move. The new effect skips the pre-update and takes its pre-motion in
    // the second pass; the pushes of the new objects after it clear its
    // first-update mark.
    EXPECT_EQ(g_seen,
              (Strings{"f0 pre1 motion1 player1 input1 at0, f1 pre1 motion1 player0 input1 at0",
                       "f0 pre1 motion1 player1 input1 at0, f1 pre1 motion1 player1 input1 at0, e9 pre0 motion0",
                       "f0 pre1 motion1 player1 input1 at256, f1 pre1 motion1 player1 input1 at0, e9 pre0 motion1"}));
    EXPECT_EQ(g_BtlCharaUpdateList.entries[2].object, g_spawned);
    EXPECT_EQ(g_BtlCharaUpdateList.entries[2].flags & kUpdateFirstPending, 0);
    for (const CHARA_DATA* object : {static_cast<CHARA_DATA*>(&fighter), static_cast<CHARA_DATA*>(&other),
                                     static_cast<CHARA_DATA*>(g_spawned)}) {
        EXPECT_EQ(int32_t(object->updateCallCount), 1) << Name(*object);
        EXPECT_EQ(object->stateWords[kStateWordLiveFrames], 1) << Name(*object);
    }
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
    frozen.keyState.pressed = 0x1;  // a frozen fighter's press window stays shut
    BtlCharaUpdate_Loop();

    for (const CHARA_DATA* object : {static_cast<CHARA_DATA*>(&running), static_cast<CHARA_DATA*>(&frozen),
                                     static_cast<CHARA_DATA*>(&exempt)}) {
        EXPECT_EQ(object->frameCounter, 0) << Name(*object);
        EXPECT_EQ(object->turnDelay, 0) << Name(*object);
    }
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 1u);
    EXPECT_EQ(g_BtlStopTimeList.entries[0].timer, 100);  // stop time does not count down either
    EXPECT_EQ(Steps("frame"), (Strings{"frame:f0", "frame:e0"}));
    // The frozen fighter's frame step counts its command frames only.
    EXPECT_EQ(running.cmdInfo[0].frame, 1);
    EXPECT_EQ(frozen.cmdInfo[0].frame, 1);
    EXPECT_EQ(frozen.playerWords[0], 0);
    EXPECT_EQ(running.stateWords[kStateWordLiveFrames], 1);
    EXPECT_EQ(frozen.stateWords[kStateWordLiveFrames], 0);
    EXPECT_EQ(exempt.stateWords[kStateWordLiveFrames], 1);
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
    // The frame records: one that allows a cancel, one that does not.
    static Kdx6AsRecord cancelFrame;
    static Kdx6AsRecord fixedFrame;
    cancelFrame.cs = 1;
    fixedFrame.cs = 0;
    PLAYER_DATA& free = Fighter(0, 0);
    PLAYER_DATA& stopped = Fighter(1, 1);
    stopped.hitStop = 5;  // in hit stop: no frame runs
    PLAYER_DATA& fixed = Fighter(2, 0);
    free.frameData = stopped.frameData = &cancelFrame;
    fixed.frameData = &fixedFrame;
    for (PLAYER_DATA* fighter : {&free, &stopped, &fixed}) fighter->move.mvName = "Mv_Stand";
    BtlCharaUpdate_Loop();
    // The second check runs at once: it notes the fighter's move as its pick
    // (the frame step of the first pass cleared the picks).
    EXPECT_STREQ(free.movePicks[0], "Mv_Stand");
    EXPECT_STREQ(stopped.movePicks[0], "");
    EXPECT_STREQ(fixed.movePicks[0], "");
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
    for (PLAYER_DATA* fighter : {&active, &partner, &outOfPlay}) {
        fighter->statusRecord = std::make_unique<CharaStatusData>();
        fighter->statusRecord->HpDivValue[3] = 10000;
        fighter->statusRecord->HpDivRatio[3] = 100;
    }
    BtlSideGaugeServices gauges;
    gauges.setLifeGauge = [](int32_t side, float) { Log().push_back("gauge:" + std::to_string(side)); };
    BtlSideGauge_SetServices(gauges);
    BtlCharaUpdate_Loop();
    EXPECT_EQ(active.reverseCorrect, 30);
    EXPECT_EQ(partner.reverseCorrect, 100);
    EXPECT_EQ(outOfPlay.reverseCorrect, 100);
    EXPECT_EQ(Steps("gauge"), (Strings{"gauge:0"}));

    // A side with a fighter being hit keeps its gauge until the hit ends.
    Log().clear();
    active.boundPending.kind = kReactionPlain;
    BtlCharaUpdate_Loop();
    EXPECT_TRUE(Steps("gauge").empty());
    active.guardStatus = 1;  // guarding is not being hit
    BtlCharaUpdate_Loop();
    EXPECT_EQ(Steps("gauge"), (Strings{"gauge:0"}));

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
    EXPECT_EQ(Log(), (Strings{"display0", "display1", "feed", "display0", "display1"}));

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
