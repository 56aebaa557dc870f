#include <gtest/gtest.h>

#include <string>

#include "chara/objects/timed_slots.h"
#include "chara/timing/anim_events.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/loop_guard.h"
#include "character_loop_fixture.h"

namespace {

using FrameUpdateTest = CharacterLoopTest;
using Strings = std::vector<std::string>;

// The Shift-JIS tail of every guard text.
const std::string kLoopsForEver =
    " \x82\xaa\x96\xb3\x8c\xc0\x83\x8b\x81\x5b\x83\x76\x82\xb5\x82\xc4\x82\xbb\x82\xa4\x82\xc5\x82\xb7";

int g_moveChangeRuns = 0;
int g_stepCount = 0;
std::vector<std::string> g_messages;

class GuardTest : public FrameUpdateTest {
protected:
    void SetUp() override {
        FrameUpdateTest::SetUp();
        g_moveChangeRuns = g_stepCount = 0;
        g_messages.clear();
        BtlLoopServices& s = g_BtlLoopServices;
        s.debugMessage = [](const char* text) { g_messages.push_back(text); };
        s.deleteObject = [](CHARA_DATA& o) { Note("delete", o); };
        s.endChildren = [](CHARA_DATA& o, uint32_t flags, uint32_t) { Note(("end" + std::to_string(flags)).c_str(), o); };
    }
};

TEST_F(GuardTest, AScriptThatRequestsAMoveEveryUpdateStopsAfterThirtyTwoOuterPassesAndFallsBackToNeutral) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.nextMove.mvName = "Mv_Again";
    // Every move change leaves a new request behind, as an "Update" that
    // always requests a move does.
    g_BtlLoopServices.runMoveChanges = [](CHARA_DATA&, bool apply) {
        EXPECT_TRUE(apply);
        ++g_moveChangeRuns;
        return 1;
    };
    EXPECT_EQ(Chara_FrameUpdate(fighter), 1);
    EXPECT_EQ(g_moveChangeRuns, kCharaLoopGuard);
    EXPECT_EQ(g_messages, (Strings{"Chara_FrameUpdate()" + kLoopsForEver}));
    EXPECT_EQ(fighter.nextMove.mvName, "Mv_Neutral");
    EXPECT_EQ(fighter.nextMove.priority, 0);
    EXPECT_EQ(fighter.stateWords[0], 1);
}

TEST_F(GuardTest, AnAnimationThatKeepsSteppingIsCutOffAfterThirtyTwoSteps) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PL_EFFECT& effect = Effect(3, fighter);
    g_BtlLoopServices.callFrameUpdate = [](CHARA_DATA&, CharaAnimEvents&, bool&) {
        ++g_stepCount;
        return true;
    };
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
    fighter.nextMove.mvName = "Mv_Again";
    g_BtlLoopServices.callFrameUpdate = [](CHARA_DATA&, CharaAnimEvents&, bool& stop) {
        stop = ++g_stepCount % 10 == 0;
        return true;
    };
    g_BtlLoopServices.runMoveChanges = [](CHARA_DATA&, bool) { return 1; };
    Chara_FrameUpdate(fighter);
    EXPECT_EQ(g_stepCount, 10 * kCharaLoopGuard);
    EXPECT_EQ(fighter.animStepCount, kAnimStepCountCap);
    EXPECT_EQ(g_messages, (Strings{"Chara_FrameUpdate()" + kLoopsForEver}));
}

TEST_F(GuardTest, ALandingThatKeepsRepeatingIsStoppedByClearingVerticalMotion) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.speed = ObjVector{5, 6, 7, 8, 9, 10};
    fighter.accelVector = ObjVector{1, 2, 3, 4, 5, 6};
    fighter.waveY.active = 1;
    fighter.waveY.amplitude = 40;
    g_BtlLoopServices.integrate = [](CHARA_DATA& o) {
        Note("integrate", o);
        o.landedFlag = 1;  // lands on every pass
    };
    UpdateCharaData_Func(fighter);
    EXPECT_EQ(Steps("integrate").size(), size_t(kCharaLoopGuard));
    EXPECT_EQ(g_messages, (Strings{"UpdateCharaData_Func()" + kLoopsForEver}));
    EXPECT_EQ(fighter.speed.x, 5);
    EXPECT_EQ(fighter.speed.xAdd, 6);
    EXPECT_EQ(fighter.speed.y, 0);
    EXPECT_EQ(fighter.speed.yAdd, 0);
    EXPECT_EQ(fighter.speed.lastY, 0);
    EXPECT_EQ(fighter.accelVector.lastX, 5);
    EXPECT_EQ(fighter.accelVector.y, 0);
    EXPECT_EQ(fighter.waveY.active, 0);
    EXPECT_EQ(fighter.waveY.amplitude, 0);
    EXPECT_TRUE(fighter.nextMove.mvName.empty());
}

TEST_F(GuardTest, AnUpdateRepeatsWhileTheObjectLandsAndMovesWhatItHolds) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    PLAYER_DATA& held = Fighter(1, 1);
    fighter.captureLink = &held;
    g_BtlLoopServices.integrate = [](CHARA_DATA& o) {
        Note("integrate", o);
        if (&o == &g_BtlPlayerPool[0]) o.landedFlag = uint8_t(Steps("integrate").size() < 3);
    };
    UpdateCharaData_Func(fighter);
    EXPECT_EQ(Steps("integrate"), (Strings{"integrate:f0", "integrate:f0", "integrate:f0", "integrate:f1"}));
    EXPECT_TRUE(g_messages.empty());

    // A shaking hit-stop frame does not integrate: the held object keeps to
    // the holder's visible position and the children follow.
    Log().clear();
    fighter.moveAllowed = 255;
    fighter.jointFlag = 1;
    fighter.posX = 300;
    fighter.originX = 20;
    fighter.posY = -40;
    g_BtlLoopServices.moveChildren = [](CHARA_DATA& o) { Note("children", o); };
    UpdateCharaData_Func(fighter);
    EXPECT_EQ(Log(), (Strings{"frame:f0", "children:f0", "integrate:f1"}));
    EXPECT_EQ(held.originX, 320);
    EXPECT_EQ(held.originY, -40);
}

// Scripted animation steps: each call takes the next event record.
std::vector<CharaAnimEvents> g_script;
size_t g_scriptAt = 0;

class AnimEventTest : public GuardTest {
protected:
    void SetUp() override {
        GuardTest::SetUp();
        g_script.clear();
        g_scriptAt = 0;
        BtlLoopServices& s = g_BtlLoopServices;
        s.callFrameUpdate = [](CHARA_DATA&, CharaAnimEvents& events, bool&) {
            if (g_scriptAt >= g_script.size()) return false;
            const CharaAnimEvents& next = g_script[g_scriptAt++];
            events.actionChanged = next.actionChanged;
            events.frameChanged = next.frameChanged;
            events.objectEnded = next.objectEnded;
            return true;
        };
        s.tryGroundRecover = [](CHARA_DATA& o) {
            Note("recover", o);
            return false;
        };
        s.startReaction = [](CHARA_DATA& o) { Note("reaction", o); };
        s.restartFrameTimers = [](CHARA_DATA& o) { Note("timers", o); };
        s.validateAction = [](CHARA_DATA& o) { Note("validate", o); };
        s.reloadFrameRecord = [](CHARA_DATA& o) { Note("reload", o); };
        s.enterFrame = [](CHARA_DATA& o) { Note("enter", o); };
    }

    static CharaAnimEvents Event(uint8_t action, uint8_t frame, uint8_t ended = 0) {
        CharaAnimEvents events;
        events.actionChanged = action;
        events.frameChanged = frame;
        events.objectEnded = ended;
        return events;
    }
};

TEST_F(AnimEventTest, ALandingRunsTheReactionStartOnceAndAnActionChangeRestartsTheAnimation) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.landedFlag = fighter.landRecoverFlag = 1;
    fighter.posByte = 0;
    fighter.counterHit = 1;
    // The landing and the animation restart clear their timed slots; a slot
    // that waits for a hit runs on.
    TimedSlot_Set(fighter.hitCheckFlag[0], 1, kTimedEventLanding, 50);
    TimedSlot_Set(fighter.hitCheckFlag[1], 2, kTimedEventRestart, 50);
    TimedSlot_Set(fighter.atkGuardFlag, 3, kTimedEventHit, 50);
    g_script = {Event(1, 1), Event(0, 1), Event(0, 0)};
    Chara_FrameUpdate(fighter);
    EXPECT_EQ(Log(), (Strings{"recover:f0", "end16416:f0", "timers:f0", "end32:f0", "validate:f0", "reload:f0",
                              "end32:f0", "enter:f0", "reaction:f0", "timers:f0", "enter:f0"}));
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

TEST_F(AnimEventTest, AGroundRecoveryTakesThePlaceOfTheReactionStart) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    fighter.landedFlag = fighter.landRecoverFlag = 1;
    g_BtlLoopServices.tryGroundRecover = [](CHARA_DATA&) { return true; };
    g_script = {Event(0, 0)};
    Chara_FrameUpdate(fighter);
    EXPECT_TRUE(Steps("reaction").empty());
    EXPECT_EQ(fighter.landedFlag, 1);
}

TEST_F(AnimEventTest, AChildThatChangesTheActionAgainSkipsTheActionCheck) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    g_BtlLoopServices.endChildren = [](CHARA_DATA& o, uint32_t, uint32_t) { o.anim.action = 7; };
    g_script = {Event(1, 0)};
    Chara_FrameUpdate(fighter);
    EXPECT_TRUE(Steps("validate").empty());
    EXPECT_EQ(Steps("reload").size(), 1u);
}

TEST_F(AnimEventTest, AnEndedAnimationRequestsTheMovesFinalize) {
    PL_EFFECT& effect = Effect(0, Fighter(0, 0));
    g_script = {Event(1, 1, 1)};
    Chara_FrameUpdate(effect);
    EXPECT_EQ(effect.move.finalizeState, 1);
    EXPECT_EQ(Log(), (Strings{"end32:e0"}));
}

TEST_F(AnimEventTest, EveryStepAsksTheEffectsFrameEventWhichMayEndItsChildren) {
    PL_EFFECT& effect = Effect(0, Fighter(0, 0));
    g_BtlObjectServices.effectQueryHitAttribute = [](PL_EFFECT& o, HitAttributeRequest& request) {
        Note("query", o);
        EXPECT_NE(request.active, 0);
        return int32_t(Steps("query").size() == 2);
    };
    g_script = {Event(0, 0), Event(0, 0), Event(0, 0)};
    Chara_FrameUpdate(effect);
    EXPECT_EQ(Log(), (Strings{"query:e0", "query:e0", "end32:e0", "query:e0"}));
}

TEST_F(AnimEventTest, TheScriptsStopFlagEndsTheStepsAndAPendingMoveRepeatsTheFrameUpdate) {
    PLAYER_DATA& fighter = Fighter(0, 0);
    g_BtlLoopServices.callFrameUpdate = [](CHARA_DATA& o, CharaAnimEvents&, bool& stop) {
        ++g_stepCount;
        stop = true;
        o.nextMove.mvName = g_stepCount < 3 ? "Mv_Next" : "";
        return true;
    };
    g_BtlLoopServices.runMoveChanges = [](CHARA_DATA& o, bool) {
        ++g_moveChangeRuns;
        return o.nextMove.mvName.empty() ? 0 : 1;
    };
    EXPECT_EQ(Chara_FrameUpdate(fighter), 0);
    EXPECT_EQ(g_stepCount, 3);
    EXPECT_EQ(g_moveChangeRuns, 2);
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
