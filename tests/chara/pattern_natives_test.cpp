/*
 * Checks the script natives that choose, move and query a fighter's animation frame, along with
 * its facing, draw priority and cancel latches. A small action table stands in for real pattern
 * data: FakePattern serves it through the pattern services, which the fixture installs before each
 * test together with a posture source. Tests set object fields directly, run natives through RunAs
 * and compare fields or results. The frame view, posture and call counter are globals shared with
 * the service lambdas, so SetUp resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_natives_fixture.h"
#include "chara/input/fighter_input_services.h"
#include "chara/moves/move_step_services.h"
#include "chara/objects/frame_attributes.h"
#include "chara/moves/pattern_services.h"

namespace {

// A character's actions, each with the ids of its frames.
struct FakeAction {
    const char* name;
    // The index is the frame number; an id may occur more than once.
    std::vector<uint16_t> frameIds;
};
// Id 10 stands at frames 1 and 3 of the first action, so a search by id shows that the first match
// wins.
const FakeAction kActions[] = {
    {"Stand", {0, 10, 20, 10, 30, 40}},
    {"Walk", {5, 6}},
    {"Crouch", {7}},
};
// Must equal the number of rows above, because HasAction uses it as the bound for indexing the
// table.
constexpr int32_t kActionCount = 3;

// What the current frame carries beyond its id.
CharaFrameView g_frame;
// The position state of the frame's attribute record.
int32_t g_posture;
// Counts the calls of setActionFrame, which tells a frame that was set again from one that was
// left alone when the frame number is the same.
int32_t g_frameSets;

bool HasAction(int32_t action) { return action >= 0 && action < kActionCount; }

CharaPatternServices FakePattern() {
    CharaPatternServices pattern;
    // A negative action or frame leaves that field as it is. An unknown action becomes 0, and a
    // frame past the end of the resulting action becomes 0, so frame 6 of the first action, which
    // has frames 0 to 5, shows frame 0.
    pattern.setActionFrame = [](CHARA_DATA& object, int32_t action, int32_t frame) {
        ++g_frameSets;
        if (action >= 0) object.anim.action = HasAction(action) ? action : 0;
        if (frame >= 0) object.anim.frame = frame;
        if (!HasAction(object.anim.action) ||
            object.anim.frame >= int32_t(kActions[object.anim.action].frameIds.size()))
            object.anim.frame = 0;
    };
    pattern.findAction = [](const CHARA_DATA&, const char* name) {
        for (int32_t i = 0; i < kActionCount; ++i)
            if (std::string(kActions[i].name) == name) return i;
        return -1;
    };
    pattern.actionName = [](const CHARA_DATA&, int32_t action) {
        return HasAction(action) ? kActions[action].name : nullptr;
    };
    pattern.findFrameById = [](const CHARA_DATA& object, int32_t action, int32_t id) {
        // A negative action means the one the object is showing.
        if (action < 0) action = object.anim.action;
        if (!HasAction(action)) return -1;
        const std::vector<uint16_t>& ids = kActions[action].frameIds;
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return int32_t(i);
        return -1;
    };
    // Returns a copy of g_frame with the id filled in from the table. The lookup has no bound of
    // its own, so anim.frame must lie inside the shown action.
    pattern.currentFrame = [](const CHARA_DATA& object) {
        CharaFrameView view = g_frame;
        if (view.present && HasAction(object.anim.action))
            view.frameId = kActions[object.anim.action].frameIds[size_t(object.anim.frame)];
        return view;
    };
    return pattern;
}

class PatternNativesTest : public BattleNativesTest {
protected:
    // The base fixture is set up first so that the services installed here are the ones in force
    // when the test body runs.
    void SetUp() override {
        BattleNativesTest::SetUp();
        CharaPattern_SetServices(FakePattern());
        FighterInputServices input;
        input.framePosState = [](const CHARA_DATA&) { return g_posture; };
        FighterInput_SetServices(input);
        g_posture = kPostureStand;
        g_frame = CharaFrameView{};
        g_frame.present = 1;
        g_frameSets = 0;
    }
    void TearDown() override {
        FighterInput_SetServices({});
        BattleNativesTest::TearDown();
    }
};

TEST_F(PatternNativesTest, PatternsAreSetAtOnceOrReservedByNameOrNumber) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        const char* call;
        int32_t action, frame;            // shown afterwards
        int32_t reservedAction, reservedFrame;
    };
    // An unknown name or a fraction keeps action 2. Reserving leaves the shown action alone and
    // writes action and frame to links 0 and 1; an unknown name leaves both at -1.
    const Case cases[] = {
        {"SetPattern(\"Walk\")", 1, 0, -1, -1},
        {"SetPattern(2)", 2, 0, -1, -1},
        {"SetPattern(\"Nothing\")", 2, 0, -1, -1},  // keeps the action, frame 0
        {"SetPattern(1.5)", 2, 0, -1, -1},
        {"SetPattern_Reserve(\"Stand\")", 2, 0, 0, 0},
        {"SetPattern_Reserve(\"Nothing\")", 2, 0, -1, -1},
        {"SetPattern_Reserve(1)", 2, 0, 1, 0},
    };
    for (const Case& c : cases) {
        fighter.anim.action = 2;
        fighter.anim.frame = 0;
        // Cleared for each row, since a reservation from the row before would otherwise still be
        // there.
        fighter.anim.links[0] = fighter.anim.links[1] = -1;
        EXPECT_EQ(RunAs(fighter, std::string("result <- ::BMvTbl.") + c.call + ";"), 0) << c.call;
        EXPECT_EQ(fighter.anim.action, c.action) << c.call;
        EXPECT_EQ(fighter.anim.frame, c.frame) << c.call;
        EXPECT_EQ(fighter.anim.links[0], c.reservedAction) << c.call;
        EXPECT_EQ(fighter.anim.links[1], c.reservedFrame) << c.call;
    }
}

TEST_F(PatternNativesTest, CheckPatternMatchesTheShownActionByNameNumberOrAnyOfAList) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.anim.action = 1;
    struct Case {
        const char* value;
        int32_t matches;
    };
    // Names match by exact case. A list matches if one of its names or numbers does, but a list
    // nested inside it is not searched.
    const Case cases[] = {
        {"\"Walk\"", 1}, {"\"walk\"", 0},           {"1", 1},   {"0", 0},         {"[\"Stand\", 1]", 1},
        {"[0, 2]", 0},   {"[\"Crouch\", \"Walk\"]", 1}, {"null", 0}, {"[[\"Walk\"]]", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunAs(fighter, std::string("result <- ::BMvTbl.CheckPattern(") + c.value + ");"), c.matches)
            << c.value;
    // Written straight to the field because setActionFrame would turn 9 into 0. The number equals
    // the shown action, yet the answer is 0.
    fighter.anim.action = 9;  // an action the list does not have
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.CheckPattern(9);"), 0);
}

TEST_F(PatternNativesTest, FramesMoveByNumberStepOrId) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    struct Case {
        int32_t from;
        const char* call;
        int32_t result, shown, reservedFrame;
        bool sets;  // the frame is set (and entered) again
    };
    // With second argument 2 the first is a step: 5 - 3 = 2 sets the frame, while 2 - 3 = -1 is
    // out of range and changes nothing, as does a step of 0. With 0 it is the frame number itself,
    // and -1 is ignored. With 1 the row stays on its frame. JumpFrameID(10) from frame 3 goes back
    // to frame 1 although frame 3 has that id too.
    const Case cases[] = {
        {5, "Frame_Proc(-3, 2)", 2, 2, -1, true},       {2, "Frame_Proc(-3, 2)", 2, 2, -1, false},
        {2, "Frame_Proc(1, 2)", 3, 3, -1, true},        {2, "Frame_Proc(0, 2)", 2, 2, -1, false},
        {1, "Frame_Proc(4, 0)", 4, 4, -1, true},        {1, "Frame_Proc(-1, 0)", 1, 1, -1, false},
        {1, "Frame_Proc(3, 1)", 1, 1, -1, false},       {0, "JumpFrameID(20)", 2, 2, -1, true},
        {3, "JumpFrameID(10)", 1, 1, -1, true},         {3, "JumpFrameID(99)", -1, 3, -1, false},
        {0, "JumpFrameID_Reserve(30)", 4, 0, 4, false}, {0, "JumpFrameID_Reserve(99)", -1, 0, -1, false},
    };
    for (const Case& c : cases) {
        fighter.anim.action = 0;
        fighter.anim.frame = c.from;
        fighter.anim.links[1] = -1;
        g_frameSets = 0;
        EXPECT_EQ(RunAs(fighter, std::string("result <- ::BMvTbl.") + c.call + ";"), c.result) << c.call;
        EXPECT_EQ(fighter.anim.frame, c.shown) << c.call;
        EXPECT_EQ(fighter.anim.links[1], c.reservedFrame) << c.call;
        EXPECT_EQ(g_frameSets, c.sets ? 1 : 0) << c.call;
    }
}

TEST_F(PatternNativesTest, FrameDataAndPositionStatesComeFromTheFrameUnlessTheSlotRuns) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.anim.action = 0;
    fighter.anim.frame = 2;
    g_frame.params[0] = 9;
    g_frame.params[3] = 200;
    // Frame 2 has id 20, so the sum is 20 * 1000 + 9 * 10, and parameters 4 and -1 add 0.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.GetFrameID() * 1000 + ::BMvTbl.GetFrameParam(0) * 10 + "
                             "::BMvTbl.GetFrameParam(4) + ::BMvTbl.GetFrameParam(-1);"),
              20090);
    // Comes back positive; read as a signed byte, 200 would be -56.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.GetFrameParam(3);"), 200);

    struct Case {
        int32_t framePosition;
        int32_t slotValue;  // -1: the slot does not run
        int32_t kind;
        int32_t answer;
    };
    // The kinds are not a bit mask: kind 3 answers 0 for a standing frame although kind 1 answers
    // 1. Slot values 0, 1 and 2 answer as standing, air and crouching, and a running slot hides
    // the frame: a crouching frame with slot value 1 fails kind 5, which the same frame passes
    // without the slot.
    const Case cases[] = {
        {kPostureStand, -1, 1, 1},  {kPostureStand, -1, 2, 0},  {kPostureAir, -1, 2, 1},
        {kPostureCrouch, -1, 4, 1}, {kPostureCrouch, -1, 5, 1}, {kPostureAir, -1, 5, 0},
        {kPostureAir, -1, 7, 1},    {kPostureStand, -1, 3, 0},  {kPostureStand, 2, 4, 1},
        {kPostureCrouch, 1, 5, 0},  {kPostureAir, 0, 1, 1},
    };
    for (const Case& c : cases) {
        g_posture = c.framePosition;
        fighter.asPosStatusFlag = {};
        // The last element makes the slot run. Without it, slot value 0 would look the same as the
        // cleared state, and the last row would read the air posture.
        if (c.slotValue >= 0) fighter.asPosStatusFlag = {uint8_t(c.slotValue), 0, 0, 5};
        EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.CheckPosState(" + std::to_string(c.kind) + ");"), c.answer)
            << int(c.framePosition) << " slot " << c.slotValue << " kind " << c.kind;
    }

    // Without a frame record the frame reads 0.
    g_frame.present = 0;
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.GetFrameID() + ::BMvTbl.GetFrameParam(0);"), 0);
}

TEST_F(PatternNativesTest, AFinalizingFrameEndsWhenItsTimeIsUp) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.anim.holdTime = 10;
    struct Case {
        uint8_t finalizes;
        int32_t timer, n;
        int32_t answer;
    };
    // The frame ends once timer + n reaches the hold time of 10: 8 + 2 does, 8 + 1 does not. A
    // frame that does not finalize answers 0 even at 10 + 5.
    const Case cases[] = {{1, 8, 2, 1}, {1, 8, 1, 0}, {1, 10, 0, 1}, {0, 10, 5, 0}};
    for (const Case& c : cases) {
        g_frame.finalizes = c.finalizes;
        fighter.anim.frameTime = c.timer;
        EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.CheckFrameFinalize(" + std::to_string(c.n) + ");"), c.answer)
            << c.timer << "+" << c.n;
    }
}

TEST_F(PatternNativesTest, TurningMirrorsTheInputAndCarriesTheObjectsThatFollowTheFacing) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    // The direction sits at bit 24 and up, in keypad numbers, so mirroring swaps 6 with 4 and 3
    // with 1.
    fighter.keyState.current = 6u << 24;
    fighter.keyStateRaw.pressed = 3u << 24;
    fighter.turnDelay = 50;
    PL_EFFECT& follower = TestEffect(0, fighter);
    follower.objectFlags = 0x1000 | 0x2000 | 0x4;
    follower.originX = 300;
    PL_EFFECT& opposite = TestEffect(1, fighter);
    // Both this object and the follower carry 0x1000; the added 0x800 makes this one take the
    // reverse of the fighter's facing.
    opposite.objectFlags = 0x1000 | 0x800;
    PL_EFFECT& free = TestEffect(2, fighter);
    PL_EFFECT& grandchild = TestEffect(3, fighter);
    grandchild.objectFlags = 0x1000;
    fighter.myObjects = {&follower, &opposite, &free};
    // The grandchild hangs under the follower and not under the fighter, so it turns only if the
    // change is passed down the tree.
    follower.myObjects = {&grandchild};

    // GetMuki reports muki 0 as 1 and muki 1 as -1, so the first reversal from 0 reads -1.
    EXPECT_EQ(RunAs(fighter, "::BMvTbl.SetMuki(_Direction_Reverse); result <- ::BMvTbl.GetMuki();"), -1);
    EXPECT_EQ(fighter.mukiNext, 1);
    EXPECT_EQ(KeyState_Direction(fighter.keyState.current), 4);
    EXPECT_EQ(KeyState_Direction(fighter.keyStateRaw.pressed), 1);
    EXPECT_EQ(fighter.turnDelay, 0);
    EXPECT_EQ(fighter.turnRequest, 1);
    EXPECT_EQ(follower.muki, 1);
    EXPECT_EQ(follower.originX, -300);
    EXPECT_EQ(opposite.muki, 0);  // already facing the other way: unchanged
    EXPECT_EQ(free.muki, 0);
    EXPECT_EQ(grandchild.muki, 1);

    // A second reversal undoes the first, including the mirrored origin, and now the opposite
    // object has to turn as well.
    EXPECT_EQ(RunAs(fighter, "::BMvTbl.SetMuki(_Direction_Reverse); result <- ::BMvTbl.GetMuki();"), 1);
    EXPECT_EQ(KeyState_Direction(fighter.keyState.current), 6);
    EXPECT_EQ(KeyState_Direction(fighter.keyStateRaw.pressed), 3);
    EXPECT_EQ(follower.originX, 300);
    EXPECT_EQ(opposite.muki, 1);
    EXPECT_EQ(grandchild.muki, 0);

    // A pending turn: "auto" completes it.
    fighter.mukiNext = 1;
    // The fighter faces 0 while mukiNext is 1; the difference is what counts as a pending turn.
    // After the automatic turn the two agree, so the sum is -1 * 10 + 0.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.CheckFurimuki();"), 1);
    EXPECT_EQ(RunAs(fighter, "::BMvTbl.SetMuki(_Direction_Auto); result <- ::BMvTbl.GetMuki() * 10 + "
                             "::BMvTbl.CheckFurimuki();"),
              -10);
    struct Case {
        const char* direction;
        int32_t muki;
    };
    // The rows run on from facing -1. Repeating a direction does not turn the fighter back, and an
    // unknown direction leaves the facing alone.
    const Case cases[] = {{"_Direction_Right", 1}, {"_Direction_Left", -1}, {"_Direction_Left", -1}, {"5", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(RunAs(fighter, std::string("::BMvTbl.SetMuki(") + c.direction + "); result <- ::BMvTbl.GetMuki();"),
                  c.muki)
            << c.direction;
    // A facing other than 0 or 1 has no sign and reads 0.
    fighter.muki = 2;
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.GetMuki();"), 0);
}

TEST_F(PatternNativesTest, DrawPriorityLayerMaskAndCancelLatches) {
    PLAYER_DATA& fighter = TestFighter(3, 0);
    fighter.drawPrio = 120;
    RunAs(fighter, "::BMvTbl.SetPrio(0);");
    EXPECT_EQ(fighter.drawPrioKind, 0);
    EXPECT_EQ(fighter.drawPrio, 120);
    RunAs(fighter, "::BMvTbl.SetPrio(_CharaPrio_Far);");  // behind the other fighters
    EXPECT_EQ(fighter.drawPrioKind, 2);
    EXPECT_EQ(fighter.drawPrio, 98);
    // A fighter keeps its priority for kinds other than front and back.
    RunAs(fighter, "::BMvTbl.SetSpPrio(5); ::BMvTbl.SetSpPrio({ prio = 2 }); "
                   "::BMvTbl.SetSpPrio({ priodef = 4, prioplus = 3 }); ::BMvTbl.SetSpPrio({ priodef = 0 });");
    // The last table's priodef of 0 does not replace kind 4.
    EXPECT_EQ(fighter.drawPrioKind, 4);
    EXPECT_EQ(fighter.drawPrio, 150);

    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.SetKdx6LayerMask({ val = 6 });"), 1);
    EXPECT_EQ(fighter.layerMask, 6);
    // A plain number is refused with 0, and the mask from the table call stays.
    EXPECT_EQ(RunAs(fighter, "result <- ::BMvTbl.SetKdx6LayerMask(6);"), 0);
    EXPECT_EQ(fighter.layerMask, 6);

    // The latches of the fighter's last move change; its effects read them too.
    const uint8_t latches[6] = {255, 11, 22, 33, 44, 55};
    std::copy(latches, latches + 6, fighter.attrBytes);
    PL_EFFECT& effect = TestEffect(0, fighter);
    struct Case {
        int32_t attribute;
        int32_t latch;
    };
    const Case cases[] = {{1, 11}, {2, 22}, {4, 33}, {8, 44}, {6, 55}, {0, 255}, {3, 255}};
    for (const Case& c : cases)
        EXPECT_EQ(RunAs(effect, "result <- ::BMvTbl.GetMvCancel(" + std::to_string(c.attribute) + ");"), c.latch)
            << c.attribute;
}

}  // namespace
