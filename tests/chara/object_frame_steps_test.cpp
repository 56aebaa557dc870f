/*
 * Checks the per-frame steps of battle objects: hit stop, countdowns, timed slots, facing, the
 * fighter's own frame step and the pre-update. Each test sets fields on a fighter directly, runs
 * one step a known number of times and compares the counters with values worked out by hand. The
 * main question throughout is what still moves while an object is held by hit stop, stop time or a
 * frozen frame. A fake input service logs when the command check runs, which shows whether a step
 * reached it.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle_state_fixture.h"
#include "chara/effects/draw_priority.h"
#include "chara/input/fighter_input_services.h"
#include "chara/moves/object_frame_steps.h"
#include "chara/objects/timed_slots.h"
#include "chara/timing/stop_time.h"
#include "sprite/kdx6_pattern.h"

namespace {

// Filled by the fake input service. An empty list after a step means that the command check did
// not run.
std::vector<std::string> g_stepNames;

// Replaces the input service for the length of one test. The base fixture is set up first and torn
// down last, so the service is exchanged only while the battle state exists.
class FrameStepTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        g_stepNames.clear();
        // The command check starts by saving the local input.
        FighterInputServices input;
        // Returning 0 gives the command check no input to work with, so the log entry is the only
        // effect the tests look for.
        input.localInputSave = [] {
            g_stepNames.push_back("command");
            return 0u;
        };
        FighterInput_SetServices(input);
    }

    void TearDown() override {
        // The fake writes to this file's log, so it is removed before other tests can call it.
        FighterInput_SetServices({});
        BattleStepTest::TearDown();
    }

    // A stop time owned by another id; `pending` leaves it as added this
    // frame, which only the frame steps' own stop test counts.
    static void StopOthers(bool pending) {
        BtlStopTimeEntry stop;
        stop.pending = pending ? 1 : 0;
        stop.ownerId = 7;
        stop.timer = 100;
        BtlStopTimeList_Put(stop);
    }
};

// moveAllowed takes three values here: 255 while the object shakes, 0 while it is held and 1 when
// it may move.
TEST_F(FrameStepTest, AHitStopWithAShakeCounterShakesFirstAndThenHolds) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    Chara_SetHitStop(fighter, 3, 0);
    fighter.hitStopByte = 2;
    // With a shake count of 2 and a stop of 3, two frames shake, two hold, and the fifth frame, 2
    // + 3, already allows movement. The frame that uses up the stop is free, not the one after it.
    const std::vector<int> expected = {255, 255, 0, 0, 1, 1};
    std::vector<int> seen;
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        Chara_HitStopStep(fighter);
        seen.push_back(fighter.moveAllowed);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(fighter.hitStop, 0);

    // A negative shake counter holds the stop without shaking until it is 0.
    fighter.hitStop = 1;
    // A stop of 1 alone would free the object in this very step. The -1 holds it for one step
    // more, so the first call gives 0 and the second gives 1.
    fighter.hitStopByte = -1;
    Chara_HitStopStep(fighter);
    EXPECT_EQ(fighter.moveAllowed, 0);
    Chara_HitStopStep(fighter);
    EXPECT_EQ(fighter.moveAllowed, 1);
}

TEST_F(FrameStepTest, InvulnerabilityCountsDownUnlessItLastsOrStopTimeHoldsTheObject) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // One step takes 3 to 2 and 1 to 0. The 0 does not wrap around, and 255 marks an
    // invulnerability that lasts and is not counted.
    const uint8_t timers[4] = {3, 0, 255, 1};
    std::copy(timers, timers + 4, fighter.mutekiTimers);
    // With one frame left, the delay runs out in this step and must reset its mode from 2 to 0 as
    // well.
    fighter.commandDelay = 1;
    fighter.commandDelayMode = 2;
    fighter.vguardTime = 1;
    Chara_HitStopStep(fighter);
    EXPECT_EQ(std::vector<uint8_t>(fighter.mutekiTimers, fighter.mutekiTimers + 4),
              (std::vector<uint8_t>{2, 0, 255, 0}));
    EXPECT_EQ(fighter.commandDelayMode, 0);
    EXPECT_EQ(fighter.vguardTime, 0);
    // The stop time was added this very frame and is still pending, yet it must already hold the
    // countdown, so the first timer stays at 2.
    StopOthers(true);
    Chara_HitStopStep(fighter);
    EXPECT_EQ(fighter.mutekiTimers[0], 2);
}

TEST_F(FrameStepTest, HeldTimedSlotsWaitForTheirEventAndOthersAreClearedWholeWhenTheyRunOut) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // The initialisers give value, param, event bits and time. This slot has the held time
    // together with an event bit, so the steps leave its time alone until that event comes.
    fighter.superArmorFlag = {1, 5, kTimedEventLanding, kTimedSlotHeldTime};
    fighter.asFlag = {9, 3, 0x10, kTimedSlotHeldTime};  // a time of 9999 without a held bit counts
    // A time of 2 runs out in the two steps below, and the value, the param and the two catch
    // flags must then all be 0.
    fighter.atkCatch = {2, 4, 0, 2};
    fighter.atkCatchFlags = fighter.atkCatchSuccess = 1;
    // This slot has no time left, so it is not running and the steps must not treat it as just
    // expired: counterHit stays 1 until the hit event clears it.
    fighter.counterHitFlag = {1, 0, kTimedEventHit, 0};
    fighter.counterHit = 1;
    for (int frame = 0; frame < 2; ++frame) Chara_TimedSlotsStep(fighter);
    EXPECT_EQ(fighter.superArmorFlag.time, kTimedSlotHeldTime);
    EXPECT_EQ(fighter.asFlag.time, kTimedSlotHeldTime - 2);
    EXPECT_EQ(fighter.atkCatch.value, 0);
    EXPECT_EQ(fighter.atkCatch.param, 0);
    EXPECT_EQ(fighter.atkCatchFlags + fighter.atkCatchSuccess, 0);
    EXPECT_EQ(fighter.counterHit, 1);

    Chara_ClearTimedSlots(fighter, kTimedEventLanding);
    EXPECT_FALSE(fighter.superArmorFlag.Runs());
    EXPECT_EQ(fighter.superArmorFlag.param, 0);
    // The landing event does not match the bits of this slot, so it goes on running.
    EXPECT_TRUE(fighter.asFlag.Runs());

    // The hit event clears the counter-hit slot and the counter hit with it;
    // only the move-change event clears the TUG limit.
    fighter.tugLimit = 1;
    Chara_ClearTimedSlots(fighter, kTimedEventHit);
    EXPECT_EQ(fighter.counterHit, 0);
    EXPECT_EQ(fighter.tugLimit, 1);
    Chara_ClearTimedSlots(fighter, kTimedEventMoveChange);
    EXPECT_EQ(fighter.tugLimit, 0);
}

TEST_F(FrameStepTest, FightersTurnTowardTheirOpponentAndTheSideOrderBreaksTies) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    PLAYER_DATA& enemy = TestFighter(1, 1);
    BtlCharaUpdateList_Rebuild();
    struct Case {
        int32_t x;
        int32_t enemyX;
        int32_t order;
        int32_t enemyOrder;
        uint8_t muki;
        int32_t turned;
        uint8_t mukiNext;
        uint8_t mukiLast;
    };
    // The result is 1 only when the facing changes. In the second row the fighter already faces
    // left, so the call returns 0 although mukiNext and mukiLast are both 1.
    const Case cases[] = {
        {100, 0, 0, 0, 0, 1, 1, 1},  // right of the opponent: turn left
        {100, 0, 0, 0, 1, 0, 1, 1},
        {-100, 0, 0, 0, 1, 1, 0, 0},
        {0, 0, 2, 1, 0, 1, 1, 1},    // same x: the larger order faces left
        {0, 0, 1, 2, 0, 0, 0, 0},
        {0, 0, 1, 1, 1, 0, 1, 1},    // a tie keeps the facing
    };
    for (const Case& c : cases) {
        fighter.posX = c.x;
        enemy.posX = c.enemyX;
        g_BtlSideOrderTable[0] = c.order;
        g_BtlSideOrderTable[1] = c.enemyOrder;
        fighter.muki = fighter.mukiNext = c.muki;
        EXPECT_EQ(Chara_FaceNearestEnemy(fighter), c.turned) << c.x << " " << c.order;
        EXPECT_EQ(fighter.mukiNext, c.mukiNext) << c.x << " " << c.order;
        EXPECT_EQ(fighter.mukiLast, c.mukiLast) << c.x << " " << c.order;
        // The step only asks for a turn through mukiNext. The facing in use stays as it was, to be
        // changed by a later step.
        EXPECT_EQ(fighter.muki, c.muki);
    }
    // Without an opponent only the turn delay moves on, up to 200.
    enemy.side = fighter.side;
    fighter.turnDelay = 199;
    fighter.mukiLast = 1;
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Chara_FaceNearestEnemy(fighter), 0);
    EXPECT_EQ(fighter.turnDelay, 200);
    EXPECT_EQ(fighter.mukiLast, 1);
}

// playerWords2[0] is the counter and playerWords2[1] its frame count. The counter waits at 1 for
// six frames and moves to 2 on the seventh. It then gains one per frame, so 97 frames bring it to
// 99, and the next one reaches a hundred and resets both words to 0.
TEST_F(FrameStepTest, TheRapidHitCounterCountsFramesThenClimbsToAHundred) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.playerWords2[0] = 1;
    for (int frame = 1; frame <= 6; ++frame) BtlPlayer_FrameStep(fighter, false);
    EXPECT_EQ(fighter.playerWords2[0], 1);
    EXPECT_EQ(fighter.playerWords2[1], 6);
    BtlPlayer_FrameStep(fighter, false);
    EXPECT_EQ(fighter.playerWords2[0], 2);
    for (int frame = 0; frame < 97; ++frame) BtlPlayer_FrameStep(fighter, false);
    EXPECT_EQ(fighter.playerWords2[0], 99);
    BtlPlayer_FrameStep(fighter, false);
    EXPECT_EQ(fighter.playerWords2[0], 0);
    EXPECT_EQ(fighter.playerWords2[1], 0);

    // A fighter in hit stop does not count.
    fighter.playerWords2[0] = 1;
    fighter.moveAllowed = 0;
    BtlPlayer_FrameStep(fighter, false);
    EXPECT_EQ(fighter.playerWords2[1], 0);
}

TEST_F(FrameStepTest, ThePressWindowOpensOnANewAttackPressAndCoolsDownAfterRunningOut) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // Per frame: attack press, re-arm flag, then the window and cool-down.
    struct Frame {
        uint32_t pressed;
        int32_t rearm;
        int32_t window;
        int32_t coolDown;
    };
    // A press opens the window at 4, and the row with the re-arm flag opens it again at 4 while it
    // still runs. Running out starts a cool-down of 6 in the same frame. Presses during the
    // cool-down are ignored, even 0x4 on the frame where it falls from 1 to 0, and only the
    // following 0x8 opens a new window.
    const Frame frames[] = {
        {0x10, 0, 0, 0},  // not an attack button
        {0x1, 0, 4, 0}, {0, 0, 3, 0}, {0x2, 1, 4, 0}, {0, 0, 3, 0}, {0, 0, 2, 0}, {0, 0, 1, 0}, {0, 0, 0, 6},
        {0x1, 0, 0, 5}, {0, 0, 0, 4}, {0, 0, 0, 3}, {0, 0, 0, 2}, {0, 0, 0, 1}, {0x4, 0, 0, 0}, {0x8, 0, 4, 0},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        // The top byte carries the direction and is set to unchanged, so the low bits alone decide
        // whether there is a press.
        fighter.keyState.pressed = (uint32_t(kKeyDirectionUnchanged) << 24) | frames[i].pressed;
        fighter.playerWords[2] = frames[i].rearm;
        BtlPlayer_FrameStep(fighter, false);
        EXPECT_EQ(fighter.playerWords[0], frames[i].window) << i;
        EXPECT_EQ(fighter.playerWords[1], frames[i].coolDown) << i;
        // The re-arm flag lasts for one frame: the step clears it whether or not it was used.
        EXPECT_EQ(fighter.playerWords[2], 0) << i;
    }
}

TEST_F(FrameStepTest, LifeGrowsBackToTheRecoverableLifeAfterTheDelayWhileTheBattleIsFree) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.statusRecord = std::make_unique<CharaStatusData>();
    fighter.statusRecord->powUpHealDefault = 40;
    fighter.hp = 900;
    fighter.hpMax = 1000;
    fighter.hpRecover = 2;
    std::vector<int32_t> life;
    for (int frame = 0; frame < 6; ++frame) {
        // Only frame 3 is locked, so the lock is open again for the frames after it and when the
        // loop ends.
        g_BtlControlLock = frame == 3 ? 1 : 0;  // a locked battle is not free
        BtlPlayer_FrameStep(fighter, false);
        life.push_back(fighter.hp);
    }
    // The delay of 2 keeps life at 900 for two frames, then 40 is added per free frame. The locked
    // frame repeats 940, and the last gain from 980 stops at 1000 instead of reaching 1020.
    EXPECT_EQ(life, (std::vector<int32_t>{900, 900, 940, 940, 980, 1000}));
}

TEST_F(FrameStepTest, AFrozenFighterOnlyStepsItsDetectorsAndFrameCounters) {
    PLAYER_DATA& fighter = TestFighter(0, 1);
    fighter.airSkill = 1;
    // The noted move pick must survive the frozen step and be emptied by the normal step further
    // down.
    fighter.movePickCount = 2;
    fighter.movePicks[0][0] = 'x';
    fighter.detectState = 1;  // nothing held: the detector falls back
    // An air reaction with a recovery press still held: the recovery check
    // counts the press down.
    fighter.boundPending.kind = kReactionPlain;
    fighter.recoverTiming = 3;
    BtlPlayer_FrameStep(fighter, true);
    EXPECT_TRUE(g_stepNames.empty());
    EXPECT_EQ(fighter.recoverTiming, 3);
    EXPECT_EQ(fighter.detectState, 0);
    // The command record's frame counter goes on even though the fighter is frozen.
    EXPECT_EQ(fighter.cmdInfo[0].frame, 1);
    EXPECT_EQ(fighter.airSkillWord, 1);
    EXPECT_EQ(fighter.movePickCount, 2);

    // A partner whose frame allows a cancel steps back behind the others.
    g_stepNames.clear();
    fighter.playerFlags = kPlayerFlag_TagPartner;
    // frameData only points at this record, so it has to stay alive until the frame step has run.
    Kdx6AsRecord cancelFrame;
    cancelFrame.cs = 1;
    fighter.frameData = &cancelFrame;
    BtlPlayer_FrameStep(fighter, false);
    EXPECT_EQ(g_stepNames, (std::vector<std::string>{"command"}));
    EXPECT_EQ(fighter.recoverTiming, 2);
    EXPECT_EQ(fighter.drawPrioKind, kDrawPrioBack);
    EXPECT_EQ(fighter.movePickCount, 0);
    EXPECT_EQ(fighter.movePicks[0][0], 0);
}

TEST_F(FrameStepTest, ThePreUpdateCountsDownAndRunsTheReactionAndMovesOnlyForLiveUnfrozenObjects) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.recoverBytes[1] = 2;
    fighter.recoverBytes[3] = 1;
    fighter.flashTime = 1;
    fighter.tintTime = -1;
    fighter.hitStatus = 1;
    fighter.captureState = 1;
    fighter.updateCallCount = 4;
    fighter.boundPending.kind = kReactionPlain;  // a reaction counts its frames
    // The timers at 1 or 2 lose one, while the negative tintTime stays at -1. captureState is
    // carried into dashCheck2, and the count of update calls starts over at 0.
    EXPECT_EQ(Chara_PreUpdate(fighter), 1);
    EXPECT_EQ(fighter.recoverBytes[1], 1);
    EXPECT_EQ(fighter.recoverBytes[3], 0);
    EXPECT_EQ(fighter.flashTime, 0);
    EXPECT_EQ(fighter.tintTime, -1);
    EXPECT_EQ(fighter.hitStatusTimer, 1);
    EXPECT_EQ(fighter.dashCheck2, 1);
    EXPECT_EQ(fighter.frameCounter, 1);
    EXPECT_EQ(fighter.updateCallCount, 0);
    EXPECT_EQ(fighter.boundPending.framesInStep, 1);

    // This stop time is not pending but already in force. The pre-update then returns 0 and the
    // reaction stays at one frame, yet frameCounter still rises to 2 and dashCheck2 still follows
    // captureState.
    StopOthers(false);
    fighter.captureState = 0;
    EXPECT_EQ(Chara_PreUpdate(fighter), 0);
    EXPECT_EQ(fighter.dashCheck2, 0);
    EXPECT_EQ(fighter.frameCounter, 2);
    EXPECT_EQ(Chara_PreMotion(fighter), 0);
    EXPECT_EQ(fighter.boundPending.framesInStep, 1);
}

}  // namespace
