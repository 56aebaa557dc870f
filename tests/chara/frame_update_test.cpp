#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/motion/chara_animation.h"
#include "chara/moves/move_change.h"
#include "chara/moves/move_step_services.h"
#include "chara/objects/timed_slots.h"
#include "chara/timing/anim_events.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/loop_guard.h"
#include "character_loop_fixture.h"
#include "pattern_fixture.h"
#include "script/move_request.h"

namespace {

using FrameUpdateTest = CharacterLoopTest;
using Strings = std::vector<std::string>;

// The Shift-JIS tail of every guard text.
const std::string kLoopsForEver =
    " \x82\xaa\x96\xb3\x8c\xc0\x83\x8b\x81\x5b\x83\x76\x82\xb5\x82\xc4\x82\xbb\x82\xa4\x82\xc5\x82\xb7";

int g_stepCount = 0;
std::vector<std::string> g_messages;

class GuardTest : public FrameUpdateTest {
protected:
    void SetUp() override {
        FrameUpdateTest::SetUp();
        g_stepCount = 0;
        g_messages.clear();
        BtlLoopServices& s = g_BtlLoopServices;
        s.debugMessage = [](const char* text) { g_messages.push_back(text); };
        s.deleteObject = [](CHARA_DATA& o) { Note("delete", o); };
        s.endChildren = [](CHARA_DATA& o, uint32_t flags, uint32_t) { Note(("end" + std::to_string(flags)).c_str(), o); };
    }

    // The animation step every frame update asks for.
    static void SetAnimStep(bool (*step)(CHARA_DATA&, CharaAnimEvents&)) {
        CharaMoveStepServices steps;
        steps.animStep = step;
        CharaMoveSteps_SetServices(steps);
    }
};

TEST_F(GuardTest, AnAnimationThatKeepsSteppingIsCutOffAfterThirtyTwoSteps) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& effect = Effect(3, fighter);
    SetAnimStep([](CHARA_DATA&, CharaAnimEvents&) {
        ++g_stepCount;
        return true;
    });
    for (CHARA_DATA* object : {static_cast<CHARA_DATA*>(&fighter), static_cast<CHARA_DATA*>(&effect)}) {
        g_stepCount = 0;
        g_messages.clear();
        Log().clear();
        EXPECT_EQ(Chara_FrameUpdate(*object), 0);
        EXPECT_EQ(g_stepCount, kCharaLoopGuard);
        EXPECT_EQ(object->animStepCount, kCharaLoopGuard);
        EXPECT_EQ(g_messages, (Strings{"Chara_FrameUpdate_CountPlus()" + kLoopsForEver}));
    }
    // The stuck effect is ended with its children; the fighter goes neutral.
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Neutral");
    EXPECT_TRUE(effect.nextMove.mvName.empty());
    EXPECT_EQ(Steps("delete"), (Strings{"delete:e3"}));
    EXPECT_EQ(Steps("end32"), (Strings{"end32:e3"}));
}

TEST_F(GuardTest, TheFramesAnimationStepCountStopsAtTwoHundred) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.move.mvName = "Mv_Again";
    // Every step asks for the move again, so every frame update repeats;
    // every tenth step finishes the move, and a finish that leaves the frame
    // as it was stops the steps.
    SetAnimStep([](CHARA_DATA& o, CharaAnimEvents&) {
        if (++g_stepCount % 10 == 0) o.move.finalizeState = kFinalizeRequested;
        Chara_RequestMove(o, "Mv_Again", 0);
        return true;
    });
    Chara_FrameUpdate(fighter);
    EXPECT_EQ(g_stepCount, 10 * kCharaLoopGuard);
    EXPECT_EQ(fighter.animStepCount, kAnimStepCountCap);
    EXPECT_EQ(g_messages, (Strings{"Chara_FrameUpdate()" + kLoopsForEver}));
}

TEST_F(GuardTest, ALandingThatKeepsRepeatingIsStoppedByClearingVerticalMotion) {
    // Falling at the ground line with no animation to end the landing: every
    // pass lands again.
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.speed = ObjVector{5, 6, 7, 8, 9, 10};
    fighter.accelVector = ObjVector{1, 2, 3, 4, 5, 6};
    fighter.waveY.active = 1;
    fighter.waveY.amplitude = 40;
    UpdateCharaData_Func(fighter);
    EXPECT_EQ(fighter.stateWords[kStateWordFrameUpdates], kCharaLoopGuard);
    EXPECT_EQ(g_messages, (Strings{"UpdateCharaData_Func()" + kLoopsForEver}));
    EXPECT_EQ(fighter.landedFlag, 1);
    // The horizontal motion went on each pass; the vertical is gone.
    EXPECT_EQ(fighter.speed.x, 5 + 6 * kCharaLoopGuard);
    EXPECT_EQ(fighter.speed.xAdd, 6);
    for (const ObjVector* vector : {&fighter.speed, &fighter.pushVector, &fighter.accelVector}) {
        EXPECT_EQ(vector->y, 0);
        EXPECT_EQ(vector->yAdd, 0);
        EXPECT_EQ(vector->lastY, 0);
    }
    EXPECT_EQ(fighter.waveY.active, 0);
    EXPECT_EQ(fighter.waveY.amplitude, 0);
    EXPECT_TRUE(fighter.nextMove.mvName.empty());
}

TEST_F(GuardTest, AnUpdateRepeatsWhileTheObjectLandsAndMovesWhatItHolds) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PLAYER_DATA& held = Fighter(1, 1);
    fighter.captureLink = &held;
    fighter.posY = -50;
    fighter.speed.y = 100;
    held.speed.x = 3;
    // The step after a landing enters a landing frame, which ends the
    // landing and the fall, as a landing move does.
    SetAnimStep([](CHARA_DATA& o, CharaAnimEvents& events) {
        Note("frame", o);
        if (!o.landedFlag) return false;
        o.speed = ObjVector{};
        events.frameChanged = 1;
        return true;
    });
    UpdateCharaData_Func(fighter);
    // Two passes: the one that landed and the one after; the held object
    // moved once, after them.
    EXPECT_EQ(fighter.stateWords[kStateWordFrameUpdates], 2);
    EXPECT_EQ(fighter.landedFlag, 0);
    EXPECT_EQ(fighter.posY, 0);
    EXPECT_EQ(held.moveX, 3);
    EXPECT_TRUE(g_messages.empty());

    // A shaking hit-stop frame does not move the object: the held object
    // keeps to the holder's visible position and the children follow; the
    // held object still moves, with its children.
    Log().clear();
    fighter.moveAllowed = 255;
    fighter.jointFlag = 1;
    fighter.posX = 300;
    fighter.originX = 20;
    fighter.posY = -40;
    fighter.speed = ObjVector{7, 1, 0, 0, 0, 0};
    g_BtlLoopServices.moveChildren = [](CHARA_DATA& o) { Note("children", o); };
    UpdateCharaData_Func(fighter);
    EXPECT_EQ(Log(), (Strings{"frame:f0", "children:f0", "children:f1"}));
    EXPECT_EQ(fighter.speed.x, 7);
    EXPECT_EQ(held.moveX, 6);
    EXPECT_EQ(held.originX, 320);
    EXPECT_EQ(held.originY, -40);
}

// Scripted animation steps: each step takes the next record, with the
// action and frame it moves to (-1: kept).
struct ScriptedStep {
    uint8_t actionChanged = 0;
    uint8_t frameChanged = 0;
    uint8_t objectEnded = 0;
    int32_t action = -1;
    int32_t frame = -1;
};
std::vector<ScriptedStep> g_script;
size_t g_scriptAt = 0;

class AnimEventTest : public GuardTest {
protected:
    void SetUp() override {
        GuardTest::SetUp();
        g_script.clear();
        g_scriptAt = 0;
        SetAnimStep([](CHARA_DATA& o, CharaAnimEvents& events) {
            if (g_scriptAt >= g_script.size()) return false;
            const ScriptedStep& next = g_script[g_scriptAt++];
            events.actionChanged = next.actionChanged;
            events.frameChanged = next.frameChanged;
            events.objectEnded = next.objectEnded;
            if (next.action >= 0) o.anim.action = next.action;
            if (next.frame >= 0) o.anim.frame = next.frame;
            o.anim.frameTime = 3;
            return true;
        });
        // Two actions of two frames each.
        patterns_.AddFrame(0, 5);
        patterns_.AddFrame(0, 6);
        patterns_.AddFrame(1, 7);
        patterns_.AddFrame(1, 8);
    }

    static ScriptedStep NewAction(int32_t action) { return {1, 1, 0, action, 0}; }
    static ScriptedStep NewFrame(int32_t frame) { return {0, 1, 0, -1, frame}; }
    static ScriptedStep SameFrame() { return {}; }

    PLAYER_DATA& PatternFighter() {
        PLAYER_DATA& fighter = Fighter(0, 0);
        fighter.motionList = patterns_.List();
        return fighter;
    }

    TestPatterns patterns_;
};

TEST_F(AnimEventTest, ALandingRunsTheReactionStartOnceAndAnActionChangeRestartsTheAnimation) {
    PLAYER_DATA& fighter = PatternFighter();
    fighter.landedFlag = fighter.landRecoverFlag = 1;
    fighter.boundPending.kind = kReactionPlain;  // the reaction a landing starts
    fighter.posByte = 0;
    fighter.counterHit = 1;
    // The landing and the animation restart clear their timed slots; a slot
    // that waits for a hit runs on.
    TimedSlot_Set(fighter.hitCheckFlag[0], 1, kTimedEventLanding, 50);
    TimedSlot_Set(fighter.hitCheckFlag[1], 2, kTimedEventRestart, 50);
    TimedSlot_Set(fighter.atkGuardFlag, 3, kTimedEventHit, 50);
    g_script = {NewAction(1), NewFrame(1), SameFrame()};
    Chara_FrameUpdate(fighter);
    // The landing ends its children, the action change ends them on both
    // sides of the restart.
    EXPECT_EQ(Log(), (Strings{"end16416:f0", "end32:f0", "end32:f0"}));
    // The reaction started once, on the step after the landing.
    EXPECT_EQ(fighter.wallCount, 1);
    // The action's records were loaded, and the entered frame's: its
    // duration restarted the frame timers.
    EXPECT_EQ(fighter.actionRecord, CharaAnim_Pattern(fighter, 1));
    EXPECT_EQ(fighter.frameRecord, Kdx6PatternList_GetFrame(patterns_.List(), 1, 1));
    EXPECT_EQ(fighter.anim.holdTime, 8);
    EXPECT_EQ(fighter.anim.frameTime, 3);  // the last step ran on in the frame
    EXPECT_EQ(fighter.eventPending, 1);
    EXPECT_FALSE(fighter.hitCheckFlag[0].Runs());
    EXPECT_FALSE(fighter.hitCheckFlag[1].Runs());
    EXPECT_TRUE(fighter.atkGuardFlag.Runs());
    EXPECT_EQ(fighter.landRecoverFlag, 0);
    EXPECT_EQ(fighter.landedFlag, 0);
    EXPECT_EQ(fighter.posByte, 2);
    EXPECT_EQ(fighter.counterHit, 0);
    EXPECT_EQ(fighter.anim.serial, 1);
    EXPECT_EQ(fighter.animStepCount, 3);
    EXPECT_EQ(fighter.stateWords[0], 1);
}

TEST_F(AnimEventTest, ValidatingTheMotionKeepsTheCursorInsideTheMotionList) {
    // Actions 0 and 1 have two frames; action 2 exists without frames.
    const_cast<Kdx6PatternList*>(patterns_.List())->patterns[2] = std::make_unique<Kdx6Pattern>();
    struct Case {
        int32_t action, frame;
        int32_t frames;  // answered
        int32_t wantAction, wantFrame, wantLink0, wantLink1;
    };
    const Case cases[] = {
        {1, 1, 2, 1, 1, 4, 5},    // inside: untouched
        {1, 2, 2, 1, 0, 4, -1},   // past the end: frame 0, its link unset
        {1, -1, 2, 1, 0, 4, -1},  // before the start likewise
        {2, 0, 0, 0, 0, -1, -1},  // no frames: back to action 0
        {9, 1, 0, 0, 0, -1, -1},  // no such action
        {-3, 0, 0, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        PLAYER_DATA& fighter = PatternFighter();
        fighter.anim.action = c.action;
        fighter.anim.frame = c.frame;
        fighter.anim.links[0] = 4;
        fighter.anim.links[1] = 5;
        EXPECT_EQ(Chara_ValidateMotion(fighter), c.frames) << c.action << "/" << c.frame;
        EXPECT_EQ(fighter.anim.action, c.wantAction) << c.action << "/" << c.frame;
        EXPECT_EQ(fighter.anim.frame, c.wantFrame) << c.action << "/" << c.frame;
        EXPECT_EQ(fighter.anim.links[0], c.wantLink0) << c.action << "/" << c.frame;
        EXPECT_EQ(fighter.anim.links[1], c.wantLink1) << c.action << "/" << c.frame;
    }
    // Without a motion list nothing is checked.
    PLAYER_DATA& bare = PatternFighter();
    bare.motionList = nullptr;
    bare.anim.action = 9;
    EXPECT_EQ(Chara_ValidateMotion(bare), 0);
    EXPECT_EQ(bare.anim.action, 9);
}

TEST_F(AnimEventTest, AChildThatChangesTheActionAgainSkipsTheActionCheck) {
    // The step moves to an action the motion list does not have: the check
    // sends it back to action 0, unless a child's last update moved the
    // action on again.
    struct Case {
        bool childMoves;
        int32_t action;
    };
    for (const Case c : {Case{false, 0}, Case{true, 7}}) {
        PLAYER_DATA& fighter = PatternFighter();
        fighter.anim.action = 1;
        fighter.actionRecord = CharaAnim_Pattern(fighter, 1);
        g_BtlLoopServices.endChildren = nullptr;
        if (c.childMoves) g_BtlLoopServices.endChildren = [](CHARA_DATA& o, uint32_t, uint32_t) { o.anim.action = 7; };
        g_script = {{1, 0, 0, 5, 0}};  // an action change alone: no frame entry checks it again
        g_scriptAt = 0;
        Chara_FrameUpdate(fighter);
        EXPECT_EQ(fighter.anim.action, c.action) << c.childMoves;
        EXPECT_EQ(fighter.actionRecord, CharaAnim_Pattern(fighter, c.action)) << c.childMoves;
    }
}

TEST_F(AnimEventTest, AnEndedAnimationRequestsTheMovesFinalizeAndAnEffectWithoutAMoveGoes) {
    PL_EFFECT& effect = Effect(0, Fighter(0, 0));
    g_script = {{1, 1, 1}};
    Chara_FrameUpdate(effect);
    EXPECT_EQ(effect.move.finalizeState, 1);
    // The next step's finalize check finds no move to finish.
    EXPECT_EQ(Log(), (Strings{"end32:e0", "delete:e0"}));
}

TEST_F(AnimEventTest, APickedFollowUpCarriesTheMoveOnWhereItsAnimationEnds) {
    PLAYER_DATA& fighter = PatternFighter();
    fighter.followUpMotion = 1;
    g_script = {{0, 0, 1}};
    Chara_FrameUpdate(fighter);
    EXPECT_EQ(fighter.move.finalizeState, kFinalizeNone);
    EXPECT_EQ(fighter.anim.action, 1);
    EXPECT_EQ(fighter.anim.frame, 0);
    EXPECT_EQ(fighter.followUpMotion, -1);
    // Without one, the next end finishes the move.
    g_script = {{0, 0, 1}};
    g_scriptAt = 0;
    Chara_FrameUpdate(fighter);
    EXPECT_EQ(fighter.move.finalizeState, kFinalizeRequested);
}

TEST_F(AnimEventTest, EveryStepAsksTheEffectsFrameEventWhichMayEndItsChildren) {
    PL_EFFECT& effect = Effect(0, Fighter(0, 0));
    g_BtlObjectServices.effectQueryHitAttribute = [](PL_EFFECT& o, HitAttributeRequest& request) {
        Note("query", o);
        EXPECT_NE(request.active, 0);
        return int32_t(Steps("query").size() == 2);
    };
    g_script = {SameFrame(), SameFrame(), SameFrame()};
    Chara_FrameUpdate(effect);
    EXPECT_EQ(Log(), (Strings{"query:e0", "query:e0", "end32:e0", "query:e0"}));
}

TEST_F(AnimEventTest, TheScriptsStopFlagEndsTheStepsAndAPendingMoveRepeatsTheFrameUpdate) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.move.mvName = "Mv_Now";
    g_BtlMoveSerial = 0;
    // Each step finishes the move, leaving the frame as it was: the steps
    // stop. The first two also ask for a new move.
    SetAnimStep([](CHARA_DATA& o, CharaAnimEvents&) {
        ++g_stepCount;
        o.move.finalizeState = kFinalizeRequested;
        if (g_stepCount < 3) Chara_RequestMove(o, "Mv_Next", 0);
        return true;
    });
    EXPECT_EQ(Chara_FrameUpdate(fighter), 0);
    EXPECT_EQ(g_stepCount, 3);
    EXPECT_EQ(g_BtlMoveSerial, 2u);  // two move changes ran
    EXPECT_EQ(fighter.move.mvName, "Mv_Next");
    EXPECT_TRUE(g_messages.empty());
}

TEST_F(FrameUpdateTest, AnObjectRunsItsFrameOnlyWhileItAndTheParentsItFollowsMayMove) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& child = Effect(0, fighter);
    PL_EFFECT& grandchild = Effect(1, fighter);
    grandchild.parentLink = &child;
    EXPECT_TRUE(Chara_CanRunFrame(grandchild));

    fighter.moveAllowed = 0;
    grandchild.objectFlags = 0x8;
    EXPECT_TRUE(Chara_CanRunFrame(grandchild));  // the child does not follow its parent: the walk stops there
    child.objectFlags = 0x20000;
    EXPECT_FALSE(Chara_CanRunFrame(grandchild));
    fighter.moveAllowed = 255;
    EXPECT_TRUE(Chara_CanRunFrame(grandchild));

    // A broken chain that loops back ends the walk.
    fighter.objectFlags = 0x8;
    fighter.parentLink = &grandchild;
    EXPECT_TRUE(Chara_CanRunFrame(grandchild));

    grandchild.captureState = 1;
    EXPECT_FALSE(Chara_CanRunFrame(grandchild));
    grandchild.captureState = 0;
    grandchild.inUse = 0;
    EXPECT_FALSE(Chara_CanRunFrame(grandchild));
}

}  // namespace
