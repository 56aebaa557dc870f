// Actions and frames of battle objects: setting them, the animation step,
// what entering a frame does, the per-frame attributes and the gauge gain.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle_state_fixture.h"
#include "chara/input/fighter_commands.h"
#include "chara/input/fighter_commands_install.h"
#include "chara/input/fighter_input_services.h"
#include "chara/motion/chara_animation.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/motion/frame_entry.h"
#include "chara/motion/motion_services.h"
#include "chara/objects/frame_attributes.h"
#include "chara/objects/object_services.h"
#include "chara/objects/timed_slots.h"
#include "chara/timing/anim_serial.h"
#include "pattern_fixture.h"
#include "script/skill_command_list.h"

namespace {

// Builds small pattern lists by hand, puts a test fighter on them and checks which fighter fields
// change when a frame is entered, stepped or refreshed. The fixture owns the patterns and
// Fighter() attaches them, so a test adds its frames, takes the fighter, calls the motion
// functions and reads the fields back. The motion services and the animation serial counter are
// global state: setup puts them in a known state, and a test that needs a service installs its own
// table afterwards. The derived fixture adds the fighter input table, through which the same frame
// data is read as posture and cancel levels.
class FrameEntryTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        CharaMotion_InstallServices();
        // Setting an empty table after the install replaces the motion services it registered, so
        // a test runs with just the services it sets itself.
        CharaMotion_SetServices({});
        // Serials are handed out from this global counter, so starting at 0 makes the first action
        // entered get serial 1.
        g_BtlAnimSerialCounter = 0;
    }
    void TearDown() override {
        CharaMotion_SetServices({});
        BattleStepTest::TearDown();
    }

    // Attaches the fixture's list on each call. A test that needs a fighter without motions clears
    // motionList itself afterwards.
    PLAYER_DATA& Fighter() {
        PLAYER_DATA& f = TestFighter(0, 0);
        f.motionList = patterns.List();
        return f;
    }

    TestPatterns patterns;
};

TEST_F(FrameEntryTest, SettingTheFrameAloneEntersItWithoutRestartingTheAnimation) {
    for (int32_t i = 0; i < 5; ++i) patterns.AddFrame(1, 4);
    patterns.AddFrame(2, 4);
    PLAYER_DATA& f = Fighter();
    // A frame of -1 means the start of the action. Entering the action takes serial 1 and sets
    // posByte to 2, whereas a change of frame alone sets it to 1.
    Chara_SetActionFrame(f, 1, -1);
    EXPECT_EQ(f.anim.serial, 1);
    EXPECT_EQ(f.posByte, 2);
    f.posByte = 0;
    // Marker values that tell the two kinds of entry apart: a change of frame keeps the links but
    // clears the frame time, while a new action also resets the links to -1.
    f.anim.links[0] = 7;
    f.anim.frameTime = 3;
    // An action of -1 keeps the current action, so just the frame moves, from 0 to 3, and the
    // serial stays 1.
    Chara_SetActionFrame(f, -1, 3);
    EXPECT_EQ(f.anim.action, 1);
    EXPECT_EQ(f.anim.frame, 3);
    EXPECT_EQ(f.anim.serial, 1);
    EXPECT_EQ(f.posByte, 1);
    EXPECT_EQ(f.anim.links[0], 7);
    EXPECT_EQ(f.anim.frameTime, 0);
    EXPECT_EQ(f.frameRecord, patterns.List()->patterns[1]->frames[3].get());
    // A new action starts at its frame 0 with both links unset.
    Chara_SetActionFrame(f, 2, -1);
    EXPECT_EQ(f.anim.frame, 0);
    EXPECT_EQ(f.anim.links[0], -1);
    // The serial is 2, not 3, because the change of frame in between did not use one up.
    EXPECT_EQ(f.anim.serial, 2);
    // An action the list does not have, or a frame past the end, falls back.
    Chara_SetActionFrame(f, 1, 9);
    EXPECT_EQ(f.anim.frame, 0);
    // The fallback is action 0, which has no frames in this list, so the frame record ends up
    // null. Code that reads frameRecord must expect that even while a motion list is set.
    Chara_SetActionFrame(f, 40, -1);
    EXPECT_EQ(f.anim.action, 0);
    EXPECT_EQ(f.frameRecord, nullptr);
}

TEST_F(FrameEntryTest, TheAnimationStepsFramesTakesTheLandingBranchAndEndsOnAStop) {
    patterns.AddFrame(0, 2);
    Kdx6Frame& air = patterns.AddFrame(0, 100, Kdx6End_JumpInPattern, 1);
    // The landing target is separate from the frame's own jump argument of 1. With the
    // CommandToPattern flag the target 3 is taken as an action number, so landing leaves action 0
    // for action 3.
    air.display.commandJumpTarget = 3;
    air.display.endFlags = Kdx6EndFlag_CommandToPattern;
    patterns.AddFrame(3, 1, Kdx6End_Stop);
    PLAYER_DATA& f = Fighter();
    std::vector<std::string> seen;
    // Frame 0 lasts 2 and frame 1 lasts 100, so four steps hold exactly one change of frame. The
    // step returns true just for that change, which is why one entry, "0.1", is collected.
    for (int32_t step = 0; step < 4; ++step) {
        CharaAnimEvents events;
        if (Chara_AnimStep(f, events)) seen.push_back(std::to_string(f.anim.action) + "." + std::to_string(f.anim.frame));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0.1"}));
    CharaAnimEvents landing;
    // The landing is reported through the status of the events passed in. It ends the 100-long
    // frame at once, and the same object carries actionChanged back out.
    landing.status = 1;
    ASSERT_TRUE(Chara_AnimStep(f, landing));
    EXPECT_EQ(f.anim.action, 3);
    EXPECT_TRUE(landing.actionChanged);
    // Restarting the timers lets the one-long stop frame be counted from its beginning: the first
    // step uses up its time, and the second reports the end and leaves the frame time at -1.
    Chara_RestartFrameTimers(f);
    CharaAnimEvents end;
    Chara_AnimStep(f, end);
    EXPECT_FALSE(end.objectEnded);
    Chara_AnimStep(f, end);
    EXPECT_TRUE(end.objectEnded);
    EXPECT_EQ(f.anim.frameTime, -1);
    // Without a motion list nothing steps.
    f.motionList = nullptr;
    EXPECT_FALSE(Chara_AnimStep(f, end));
}

TEST_F(FrameEntryTest, AFramesMovementResetsOrAddsPerAxisInTheFacingsDirection) {
    struct Case {
        const char* what;
        uint8_t kind;
        uint8_t muki;
        int32_t speedX, addX, speedY, limit;
    };
    // The high digit of kind rules x and the low digit rules y: 1 replaces the speed, 2 adds to
    // it. Facing left negates the x values, so 1000 with 100 added gives 900, while y is never
    // mirrored: 7 + 30 = 37. Where the x digit is 0, the speed limit keeps its old 50.
    const Case cases[] = {
        {"x reset, facing left", 0x10, 1, -100, -10, 7, -300},
        {"x added, facing left", 0x20, 1, 900, -10, 7, -300},
        {"x added, facing right", 0x20, 0, 1100, 10, 7, 300},
        {"y reset, x untouched", 0x01, 0, 1000, 0, 30, 50},
        {"y added", 0x02, 0, 1000, 0, 37, 50},
        {"both reset", 0x11, 0, 100, 10, 30, 300},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh battle state and its own pattern list, so no speed or
        // frame carries over from the case before.
        ResetBattleState();
        TestPatterns local;
        Kdx6Frame& frame = local.AddFrame(0, 5);
        frame.as->vector = Kdx6AsVector{c.kind, {100, 10, 30, 4}};
        frame.as->mx = 300;
        PLAYER_DATA& f = TestFighter(0, 0);
        f.motionList = local.List();
        f.muki = c.muki;
        f.speed = {1000, 0, 7, 0, 0, 0};
        f.speedLimitX = 50;
        // A push left over from earlier is dropped just when x is reset. Adding to x, or touching
        // y alone, leaves it at 5.
        f.pushVector.x = 5;
        Chara_SetActionFrame(f, -1, 0);
        EXPECT_EQ(f.speed.x, c.speedX) << c.what;
        EXPECT_EQ(f.speed.xAdd, c.addX) << c.what;
        EXPECT_EQ(f.speed.y, c.speedY) << c.what;
        EXPECT_EQ(f.speedLimitX, c.limit) << c.what;
        EXPECT_EQ(f.pushVector.x, (c.kind >> 4) == 1 ? 0 : 5) << c.what;
    }
}

TEST_F(FrameEntryTest, EnteringAFrameTakesItsAttackSerialCounterHitPriorityAndOscillators) {
    Kdx6Frame& frame = patterns.AddFrame(0, 5);
    frame.display.priority = 2;
    frame.as->aa = 6;
    frame.as->cn = 2;
    // The values are amplitude and period for x, then the same for y. The x amplitude is mirrored
    // by the facing, so 1000 becomes -1000 for a fighter facing left.
    frame.as->t0 = Kdx6AsT0Record{0x10, {1000, 4, 500, 8}, {0.0f, 0.5f}};
    Kdx6Frame& keeps = patterns.AddFrame(0, 5);
    keeps.as->aa = 6;
    // This flag makes the entry keep the hit status. The first frame lacks it, so entering that
    // one clears 0x55 to 0, while entering this one leaves 0x55 in place.
    keeps.as->flags0 = 0x10;
    keeps.as->cn = 3;
    PLAYER_DATA& f = Fighter();
    f.muki = 1;
    f.hitStatus = 0x55;
    // An empty slot lets the frame's own counter-hit value show, since a running slot would hide
    // it.
    f.counterHitFlag = {};
    const uint16_t serial = g_BtlAttackSerialCounter;
    Chara_SetActionFrame(f, -1, 0);
    EXPECT_EQ(f.drawPrioKind, 2);
    EXPECT_EQ(f.attackSerialTimer, 6);
    EXPECT_NE(f.attackSerial, 0);
    EXPECT_EQ(g_BtlAttackSerialCounter, serial + 1);
    EXPECT_EQ(f.hitStatus, 0u);
    EXPECT_EQ(f.counterHit, 2);
    EXPECT_EQ(f.waveX.amplitude, -1000);
    EXPECT_EQ(f.waveY.period, 8);
    EXPECT_NE(f.waveX.lastDelta, 0);
    f.hitStatus = 0x55;
    Chara_SetActionFrame(f, -1, 1);
    EXPECT_EQ(f.hitStatus, 0x55u);
    // The frame's cn of 3 does not become the level: it reads 0 here, while the 2 of the first
    // frame was taken over as it is.
    EXPECT_EQ(f.counterHit, 0);
    // A running counter-hit slot wins over the frame.
    f.counterHitFlag.value = 1;
    f.counterHitFlag.time = 5;
    // Refreshing is enough to apply the slot, without entering the frame again. With 5 left on its
    // time, its value 1 replaces the 0 read from the frame.
    Chara_RefreshCounterHit(f);
    EXPECT_EQ(f.counterHit, 1);
}

TEST_F(FrameEntryTest, FrameAttributesClearTheLastAttackOnACancelAndCountAirFrames) {
    Kdx6Frame& cancel = patterns.AddFrame(0, 5);
    cancel.as->cs = 1;
    Kdx6Frame& air = patterns.AddFrame(0, 5);
    air.as->ss = 1;
    PLAYER_DATA& f = Fighter();
    // Static because a lambda without captures can still reach it. It is zeroed after the frame is
    // entered, so the count covers the attribute pass alone.
    static int32_t lifeParts;
    CharaMotionServices services;
    services.updateLifePart = [](CHARA_DATA&) { ++lifeParts; };
    CharaMotion_SetServices(services);
    Chara_SetActionFrame(f, -1, 0);
    f.hitStatus = 0x2000;
    f.wallCount = 2;
    f.startCorrect[3] = 4;
    f.comboLimitLevel = 3;
    f.comboLimitBits[1] = 1;
    // The cancel clears the air bytes selectively: byte 3 goes to 0 while byte 18 keeps its 9, so
    // the array must not be wiped as a whole.
    f.airBytes[18] = f.airBytes[3] = 9;
    f.dashCheck = 4;
    lifeParts = 0;
    Chara_FrameAttributes(f);
    EXPECT_EQ(f.hitStatus, 0u);
    EXPECT_EQ(f.wallCount, 0);
    EXPECT_EQ(f.startCorrect[3], 0);
    EXPECT_EQ(f.comboLimitLevel, -1);
    EXPECT_EQ(f.comboLimitBits[1], 0);
    EXPECT_EQ(lifeParts, 1);
    EXPECT_EQ(f.airBytes[3], 0);
    EXPECT_EQ(f.airBytes[18], 9);
    EXPECT_EQ(f.dashCheck, 0);

    Chara_SetActionFrame(f, -1, 1);
    f.keyState.current = 2u << 24;
    // Two passes on the same air frame bring dashCheck to 2. It had been cleared on the ground
    // frame before, so nothing older is included.
    Chara_FrameAttributes(f);
    Chara_FrameAttributes(f);
    EXPECT_EQ(f.dashCheck, 2);
    EXPECT_EQ(f.airBytes[19], 1);
    EXPECT_TRUE(f.IsAirborne());
    // A running posture slot overrides the frame.
    f.asPosStatusFlag.value = 0;
    // The remaining time, not the value, marks the slot as running. Value 0 is a real posture
    // here, and it resets dashCheck although the frame is still the air one.
    f.asPosStatusFlag.time = 3;
    Chara_FrameAttributes(f);
    EXPECT_EQ(f.dashCheck, 0);
}

TEST_F(FrameEntryTest, GaugeGainsAreRatedByLimitsAndTheCharactersRate) {
    static std::vector<int32_t> changes;
    // The stub records signed amounts, so additions and subtractions can be compared in one list.
    // It returns the amount unchanged, which lets the test see what was passed on.
    g_BtlObjectServices.gaugeChangeLife = [](BtlPcGauge&, int32_t amount, int32_t direction, int32_t) {
        changes.push_back(direction == kGaugeAdd ? amount : -amount);
        return amount;
    };
    CharaMotionServices services;
    services.gaugeRateOption = [](int32_t) { return BtlGaugeRateOption{false, 3}; };
    services.gaugeRates = [](const CharaStatusData&) { return BtlGaugeRates{120, 150}; };
    CharaMotion_SetServices(services);
    PLAYER_DATA& f = Fighter();
    f.statusRecord = std::make_unique<CharaStatusData>();
    f.gauge.comboLimit = 50;
    changes.clear();
    // With a combo limit of 50 the rated gain of 100 shrinks to 55. The false in the next call
    // switches the rating off, and a loss of 30 passes unrated even with it on.
    EXPECT_EQ(Chara_AddGaugeValue(f, 100, true), 55);
    EXPECT_EQ(Chara_AddGaugeValue(f, 100, false), 100);
    EXPECT_EQ(Chara_AddGaugeValue(f, -30, true), -30);
    EXPECT_EQ(changes, (std::vector<int32_t>{55, 100, -30}));
    services.gaugeRateOption = [](int32_t) { return BtlGaugeRateOption{true, 3}; };
    CharaMotion_SetServices(services);
    // A combo limit of 0 means no cut rather than no gain: the full 100 comes out as 150 under the
    // changed option.
    f.gauge.comboLimit = 0;
    EXPECT_EQ(Chara_AddGaugeValue(f, 100, true), 150);
    // A decided round gains nothing.
    g_BtlRoundFlow.finishFlag = 255;
    EXPECT_EQ(Chara_AddGaugeValue(f, 100, true), 0);
    // Four entries are the three earlier changes and the 150. The call made after the round was
    // decided never reached the gauge service.
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(FrameEntryTest, FramesAreFoundByIdAndMotionsByName) {
    patterns.AddFrame(4, 1).display.frameId = 10;
    patterns.AddFrame(4, 1).display.frameId = 20;
    patterns.AddFrame(4, 1).display.frameId = 20;
    patterns.AddFrame(6, 1, Kdx6End_NextFrame, 0, "Land");
    patterns.AddFrame(9, 1, Kdx6End_NextFrame, 0, "Land");
    PLAYER_DATA& f = Fighter();
    f.anim.action = 4;
    // Action -1 searches the current action, 4. Id 20 is on frames 1 and 2, and the first match
    // wins. An unknown id, or an action without frames, gives -1.
    EXPECT_EQ(Chara_FindFrameById(f, -1, 20), 1);
    EXPECT_EQ(Chara_FindFrameById(f, 4, 30), -1);
    EXPECT_EQ(Chara_FindFrameById(f, 8, 10), -1);
    EXPECT_EQ(f.FindMotionIndex("Land", -1), 6);
    // The second argument is a preferred index that wins if its motion has the name. Otherwise, as
    // with 4, the lowest match is returned, while an empty or null name finds nothing even when
    // the preference is a valid motion.
    EXPECT_EQ(f.FindMotionIndex("Land", 9), 9);
    EXPECT_EQ(f.FindMotionIndex("Land", 4), 6);
    EXPECT_EQ(f.FindMotionIndex("", 6), -1);
    EXPECT_EQ(f.FindMotionIndex(nullptr, 6), -1);
}

// Command matching reads the posture and cancel levels of the frame a
// fighter shows through the input table the fighter commands install, and
// the battle frame's refresh takes the frame references again from the
// animation cursor.
class FrameInputServicesTest : public FrameEntryTest {
protected:
    void SetUp() override {
        FrameEntryTest::SetUp();
        FighterCommands_InstallServices();
    }
    void TearDown() override {
        FighterInput_SetServices({});
        SkillCommandList_SetServices({});
        FrameEntryTest::TearDown();
    }
};

TEST_F(FrameInputServicesTest, ThePostureAndCancelLevelsAreThoseOfTheFrameShown) {
    struct Case {
        const char* what;
        uint8_t posture;
        uint32_t cancelWord;  // "ASF1": normal level low, special level next
        int32_t normal;
        int32_t special;
        bool onGround;
    };
    // The lowest byte is the normal level and the next the special level: 0x0201 gives 1 and 2.
    // The 0xFF in the third byte must not leak into either.
    const Case cases[] = {
        {"standing", kPostureStand, 0x0000, 0, 0, true},
        {"crouching", kPostureCrouch, 0x0201, 1, 2, true},
        {"in the air", kPostureAir, 0xFF0302, 2, 3, false},
    };
    // Frames are added in case order, so the case index doubles as the frame number below, and the
    // frame without a motion state becomes frame 3.
    for (const Case& c : cases) {
        Kdx6Frame& frame = patterns.AddFrame(1, 4);
        frame.as->ss = c.posture;
        frame.as->flags1 = c.cancelWord;
    }
    patterns.AddFrame(1, 4).as.reset();  // a frame without a motion state
    PLAYER_DATA& f = Fighter();
    const FighterInputServices& input = FighterInput_Services();
    ASSERT_TRUE(input.framePosState && input.frameCancelLevel && input.refreshFrame);
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        Chara_SetActionFrame(f, 1, i);
        EXPECT_EQ(input.framePosState(f), int32_t(c.posture));
        EXPECT_EQ(input.frameCancelLevel(f, 0), c.normal);
        EXPECT_EQ(input.frameCancelLevel(f, 1), c.special);
        EXPECT_EQ(Chara_PositionState(f), int32_t(c.posture));
        EXPECT_EQ(Chara_IsOnGround(f), c.onGround);
    }
    // No motion state, or no frame at all: standing, no cancel.
    Chara_SetActionFrame(f, 1, 3);
    EXPECT_EQ(input.framePosState(f), kPostureStand);
    EXPECT_EQ(input.frameCancelLevel(f, 1), 0);
    f.motionList = nullptr;
    // Clearing the list does not touch the references already taken. Loading them again is what
    // leaves the fighter with no frame.
    Chara_LoadFrameRecords(f);
    EXPECT_EQ(input.framePosState(f), kPostureStand);
    EXPECT_EQ(input.frameCancelLevel(f, 0), 0);
    // A running posture slot still overrides the frame.
    f.motionList = patterns.List();
    Chara_SetActionFrame(f, 1, 2);
    f.asPosStatusFlag.value = kPostureCrouch;
    f.asPosStatusFlag.time = 3;
    EXPECT_EQ(Chara_PositionState(f), kPostureCrouch);
    // The input table reports the raw posture of the frame. Code that must respect the slot has to
    // ask Chara_PositionState instead.
    EXPECT_EQ(input.framePosState(f), kPostureAir);
}

TEST_F(FrameInputServicesTest, TheRefreshTakesTheFrameAgainFromTheAnimationCursor) {
    patterns.AddFrame(1, 4);
    Kdx6Frame& striking = patterns.AddFrame(1, 4);
    striking.as->ss = kPostureAir;
    TestPatterns::AddBox(striking.attackBoxes, 0, Kdx6Box{0, -10, 20, 0});
    TestPatterns::AddBox(striking.hurtBoxes, 1, Kdx6Box{-10, -40, 10, 0});
    PLAYER_DATA& f = Fighter();
    Chara_SetActionFrame(f, 1, 0);
    // The cursor moves without entering the frame, as a state load moves it.
    f.anim.frame = 1;
    // Moving the cursor changes no reference, so the posture is still that of frame 0 until the
    // refresh runs.
    EXPECT_EQ(FighterInput_Services().framePosState(f), kPostureStand);
    FighterInput_Services().refreshFrame(f);
    EXPECT_EQ(f.frameRecord, &striking);
    EXPECT_EQ(f.frameData, striking.as.get());
    EXPECT_EQ(f.actionRecord, patterns.List()->patterns[1].get());
    // The box flags are taken again along with the pointers, so a refresh that updated the records
    // alone would leave them describing the old frame.
    EXPECT_EQ(f.hasAttackBox, 1);
    EXPECT_EQ(f.hasHurtBox, 1);
    EXPECT_EQ(Chara_PositionState(f), kPostureAir);
}

}  // namespace
