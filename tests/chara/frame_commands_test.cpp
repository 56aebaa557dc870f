// Frame commands beyond cancels and random branches: counter codes, input
// jumps, hits counted on other objects, reflections, position changes, the
// count an effect gives back when it leaves the screen and the bound effect
// of a knocked-out owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_object_fixture.h"
#include "chara/effects/child_objects.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/frame_commands.h"
#include "chara/effects/grab_events.h"
#include "chara/hits/combo_record.h"
#include "chara/motion/chara_animation.h"
#include "chara/objects/object_numbers.h"
#include "chara/timing/stop_time.h"
#include "frame_records_fixture.h"
#include "chara/motion/fighter_queries.h"
#include "sound/sync_rand.h"
#include "pattern_fixture.h"

namespace {

// Gives both fighters the same six actions and starts them in action 0, so a jump made by a
// command can be read from anim.action. Objects and combos are global, so they are reset before
// and after each test.
class FrameCommandsTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        // An effect that is released has to leave the effect list as well, and this hook does
        // that.
        g_BtlObjectServices.effectTakeBack = BtlEffectList_Remove;
        BtlObj_ResetAll();
        BtlCombo_ResetAll();
        for (int32_t action = 0; action < 6; ++action) patterns_.AddFrame(action, 10);
        for (int32_t i = 0; i < 2; ++i) {
            PLAYER_DATA& fighter = TestFighter(i, uint8_t(i));
            fighter.motionList = patterns_.List();
            Chara_SetActionFrame(fighter, 0, 0);
        }
    }
    void TearDown() override {
        BtlObj_ResetAll();
        BtlCombo_ResetAll();
        BattleObjectTest::TearDown();
    }

    static PLAYER_DATA& Self() { return g_BtlPlayerPool[0]; }
    static PLAYER_DATA& Other() { return g_BtlPlayerPool[1]; }

    TestPatterns patterns_;
};

TEST_F(FrameCommandsTest, CounterCodesSpendTheAmountOrEverythingLeft) {
    // The tens digit of a code picks the counter and the units digit is the amount, so 25 asks for
    // 5 of counter 2. A hundreds digit makes the code hold without spending: 125 is satisfied with
    // only 3 held and leaves all 3.
    const struct {
        int32_t code;
        uint8_t held;
        bool satisfied;
        uint8_t left;
    } cases[] = {
        {25, 3, false, 0}, {25, 7, true, 2}, {25, 5, true, 0}, {13, 9, true, 6},
        {0, 4, true, 4},   {100, 0, true, 0}, {125, 3, true, 3},
    };
    for (const auto& c : cases) {
        uint8_t& counter = Self().resourceCounters[size_t((c.code % 100) / 10)];
        counter = c.held;
        EXPECT_EQ(BtlFrameCmd_CounterSatisfied(Self(), c.code), c.satisfied) << c.code << " " << int(c.held);
        // Spending runs even when the check failed, and stops at 0: 3 less 5 leaves 0 and does not
        // wrap around in the unsigned byte.
        BtlFrameCmd_SpendCounter(Self(), c.code);
        EXPECT_EQ(counter, c.left) << c.code << " " << int(c.held);
    }
    // An effect spends its root fighter's counters.
    PL_EFFECT& effect = TestEffect(5, Self());
    effect.rootLink = &Self();
    Self().resourceCounters[4] = 6;
    BtlFrameCmd_SpendCounter(effect, 42);
    // Code 42 takes 2 from counter 4 of the root fighter, 6 to 4, and the effect's own counter is
    // not touched.
    EXPECT_EQ(Self().resourceCounters[4], 4);
    EXPECT_EQ(effect.resourceCounters[4], 0);
}

TEST_F(FrameCommandsTest, CancelSpendsItsCounterAndWaitsForTheCombo) {
    PLAYER_DATA& self = Self();
    self.hitStatus = 0x2;
    self.resourceCounters[1] = 5;
    // Needs a combo of 2 hits in 1 impact: not yet.
    BtlFrameCmd_Run(self, FrameCommand(3, {4, 0, 0, 0, 12, 2, 1}));
    EXPECT_EQ(self.anim.action, 0);
    // The combo condition is checked before anything is spent, so a refused cancel leaves the
    // counter whole.
    EXPECT_EQ(self.resourceCounters[1], 5);
    // Two hits in one impact on side 0, just what the last two arguments of the command ask for.
    BtlCombo_Add(*BtlCombo_ForSide(0), 2, nullptr, 1);
    BtlFrameCmd_Run(self, FrameCommand(3, {4, 0, 0, 0, 12, 2, 1}));
    EXPECT_EQ(self.anim.action, 4);
    // Code 12 took 2 from counter 1.
    EXPECT_EQ(self.resourceCounters[1], 3);

    // The value form writes (code 0) or adds (code 1) into a script value.
    BtlFrameCmd_Run(self, FrameCommand(38, {7, 0, 0, 3}));
    BtlFrameCmd_Run(self, FrameCommand(38, {5, 1, 0, 3}));
    // The first command wrote 7 and the second added 5.
    EXPECT_EQ(self.lp[3], 12);
    // With no hit status the value form does nothing, so 12 stays and 9 is not written.
    self.hitStatus = 0;
    BtlFrameCmd_Run(self, FrameCommand(38, {9, 0, 0, 3}));
    EXPECT_EQ(self.lp[3], 12);
}

TEST_F(FrameCommandsTest, InputJumpsFollowDirectionClassAndButtons) {
    const struct {
        uint8_t direction;
        uint32_t pressed, held;
        int32_t flags, classOrDir, buttons;
        bool jumps;
    } cases[] = {
        {6, 0x1, 0, 0, 10, 0x1, true},       // 4 or 6 with the button pressed
        {8, 0x1, 0, 0, 10, 0x1, false},      // wrong direction
        {9, 0x1, 0, 0, 11, 0x1, true},       // 4 or 6 to 9
        {2, 0x1, 0, 0, 13, 0x1, true},       // 1 to 3
        {5, 0x3, 0, 0, 255, 0x3, true},      // both buttons of a two-button mask
        {5, 0x1, 0, 0, 255, 0x3, false},     // only one of them
        {5, 0x1, 0, 4, 255, 0x3, true},      // any of them with flag 4
        {5, 0, 0x1, 0, 255, 0x1, false},     // held is not pressed
        {5, 0, 0x1, 2, 255, 0x1, true},      // unless flag 2 reads held buttons
        {4, 0, 0, 1, 6, 0x1, true},          // inverted: not 6 and the button absent
        {6, 0, 0, 1, 6, 0x1, false},
        {5, 0, 0, 0, 5, 255, true},          // any buttons
    };
    for (const auto& c : cases) {
        PLAYER_DATA& self = Self();
        // Each row starts again from action 0, otherwise the jump of an earlier row would still
        // show as action 5.
        Chara_SetActionFrame(self, 0, 0);
        // The direction sits from bit 24 up and the buttons in the low bits. Both words carry the
        // direction, so a row differs only in whether its button is new or held.
        self.keyState.current = (uint32_t(c.direction) << 24) | c.held;
        self.keyState.pressed = (uint32_t(c.direction) << 24) | c.pressed;
        BtlFrameCmd_Run(self, FrameCommand(6, {c.flags, c.classOrDir, c.buttons, 5}));
        EXPECT_EQ(self.anim.action, c.jumps ? 5 : 0) << int(c.direction) << " " << c.classOrDir << " " << c.buttons;
    }
    // A reaction that moves the object refuses every input jump.
    Chara_SetActionFrame(Self(), 0, 0);
    // Direction 6 matches the command and the button argument 255 accepts anything, so only the
    // reaction can refuse this jump.
    Self().keyState.current = Self().keyState.pressed = 6u << 24;
    Self().boundPending.kind = kReactionPlain;
    Self().speed.x = 100;
    BtlFrameCmd_Run(Self(), FrameCommand(6, {0, 6, 255, 5}));
    EXPECT_EQ(Self().anim.action, 0);
}

TEST_F(FrameCommandsTest, HitsCountedOnTheOpponentGiveBothHitStop) {
    PLAYER_DATA& self = Self();
    Other().posX = -100 * 128;
    self.remainingHits = 2;
    // Argument 5 is the hit stop for both objects. The command also uses up one of the remaining
    // hits, 2 to 1, and counts one hit.
    BtlFrameCmd_Run(self, FrameCommand(20, {0, 0, 0, 0, 7}));
    EXPECT_EQ(self.remainingHits, 1);
    EXPECT_EQ(self.hitCount, 1);
    EXPECT_EQ(self.hitStop, 7);
    EXPECT_EQ(Other().hitStop, 7);
    // Type 14 with flag 4 also turns the object to face it.
    BtlFrameCmd_Run(self, FrameCommand(14, {4, 0, 0, 1, 3}));
    // Unlike the first command, this one counts a hit without using up a remaining one.
    EXPECT_EQ(self.remainingHits, 1);
    EXPECT_EQ(self.hitCount, 2);
    // The opponent stands 100 pixels to the left, and muki 1 faces that way.
    EXPECT_EQ(self.muki, 1);
    // No object for the code: nothing.
    BtlFrameCmd_Run(self, FrameCommand(20, {0, 150, 0, 0, 9}));
    // Code 150 names no object, so the hit is not counted either.
    EXPECT_EQ(self.hitCount, 2);
}

TEST_F(FrameCommandsTest, ClampAndPullMoveAlongX) {
    PLAYER_DATA& self = Self();
    self.posX = 400 * 128;  // p = 720
    // The limit is measured with x 0 at 320, so 400 pixels is 720. Held to 600, that puts the
    // fighter at 600 - 320 = 280.
    BtlFrameCmd_Run(self, FrameCommand(29, {0, 0, 600, 0}));
    EXPECT_EQ(self.posX, 280 * 128);
    // With a last argument of 1 the limit works from below. The position is 600, already above
    // 100, so nothing moves.
    BtlFrameCmd_Run(self, FrameCommand(29, {0, 0, 100, 1}));
    EXPECT_EQ(self.posX, 280 * 128);

    // An amount of 1280 is 10 pixels, and a range of 0 means no limit. At distance 2 the pull
    // stops at the puller and does not go on to -8. In the scaled row 25 is half of 50, so the
    // pull is 5 pixels and 25 becomes 20.
    const struct {
        int32_t otherX, amount, range, scaled, expectedX;
    } cases[] = {
        {100, 1280, 0, 0, 90},    // pulled 10 pixels closer
        {-100, 1280, 0, 0, -90},  // from the other side
        {2, 1280, 0, 0, 0},       // never past the puller
        {100, -1280, 0, 0, 110},  // pushed away
        {100, 1280, 50, 0, 100},  // beyond the range
        {25, 1280, 50, 1, 20},    // half the range: half the pull
    };
    self.posX = 0;
    for (const auto& c : cases) {
        Other().posX = c.otherX * 128;
        BtlFrameCmd_Run(self, FrameCommand(56, {c.amount, 0, c.range, c.scaled}));
        EXPECT_EQ(Other().posX, c.expectedX * 128) << c.otherX << " " << c.amount << " " << c.range;
    }
}

TEST_F(FrameCommandsTest, AnEffectBeyondTheStageGoesAndGivesItsCountBackOnce) {
    PL_EFFECT& effect = TestEffect(3, Self());
    effect.rootLink = &Self();
    BtlEffectList_Append(effect);
    // Code 12 stands for 2 of counter 1. Giving the count back means subtracting it, so the 3
    // below falls to 1 once the effect is gone.
    effect.countCode = 12;
    Self().resourceCounters[1] = 3;
    // In the middle of the stage the same command leaves the effect alone.
    effect.posX = 0;
    BtlFrameCmd_Run(effect, FrameCommand(2, {1}));
    EXPECT_TRUE(effect.IsLive());
    effect.posX = 100000 * 128;
    BtlFrameCmd_Run(effect, FrameCommand(2, {1}));
    EXPECT_FALSE(effect.IsLive());
    EXPECT_EQ(Self().resourceCounters[1], 1);

    // Released once by a command and again at its end: the count comes back once.
    PL_EFFECT& second = TestEffect(4, Self());
    second.rootLink = &Self();
    second.countCode = 11;
    BtlChara_ReleaseOnce(second);
    BtlChara_ReleaseOnce(second);
    EXPECT_EQ(Self().resourceCounters[1], 0);
    // Raised to 2, so that a count given back again would show up as 1.
    Self().resourceCounters[1] = 2;
    BtlChara_Release(second);
    EXPECT_EQ(Self().resourceCounters[1], 2);
}

TEST_F(FrameCommandsTest, AReflectionSendsTheObjectBackAsTheReflectors) {
    const struct {
        const char* what;
        // The scale is in 256ths: 128 turns 1000 into 500 and 512 turns it into 2000. 0 stands for
        // the unchanged speed.
        int32_t scale;        // argument 2
        bool reacting;        // the reflector is in a hit reaction
        int32_t speedX;       // the reflected object's x speed afterwards
        uint8_t side;
    } cases[] = {
        {"its own speed back", 0, false, 1000, 0},
        {"at half speed", 128, false, 500, 0},
        {"at twice the speed", 512, false, 2000, 0},
        {"not while the reflector is hit", 0, true, -1000, 1},
    };
    for (const auto& c : cases) {
        BtlObj_ResetAll();
        // The rows use the same effect slots again, so object numbers handed out for the row
        // before have to be dropped too.
        g_BtlObjNumManager.ResetAll();
        PLAYER_DATA& self = Self();
        self.boundPending.kind = c.reacting ? kReactionPlain : kReactionNone;
        PL_EFFECT& shot = TestEffect(3, Other());
        shot.side = 1;
        shot.muki = 1;
        shot.speed.x = -1000;
        shot.speed.y = 200;
        PL_EFFECT& trail = TestEffect(4, Other());
        trail.side = 1;
        // The flag marks a child that goes along with its parent. The loose effect below is in the
        // same list without the flag and keeps its side.
        trail.objectFlags = kChildBound;
        trail.posX = 640;
        trail.speed.x = -1000;
        shot.myObjects = {&trail};
        PL_EFFECT& loose = TestEffect(5, Other());
        loose.side = 1;
        shot.myObjects.push_back(&loose);
        const int32_t number = g_BtlObjNumManager.Assign(0, 1, &shot);
        // The command names its target as 100 plus this number, so a negative number would point
        // at some other object code.
        ASSERT_GE(number, 0);
        BtlFrameCmd_Run(self, FrameCommand(19, {0, c.scale, 100 + number}));
        EXPECT_EQ(shot.speed.x, c.speedX) << c.what;
        EXPECT_EQ(shot.side, c.side) << c.what;
        EXPECT_EQ(trail.side, c.side) << c.what;
        EXPECT_EQ(trail.speed.x, c.speedX) << c.what;
        EXPECT_EQ(loose.side, 1) << c.what << ": a child that is not bound stays";
        // A reflector that is being hit changes nothing: the shot keeps its speed, side and owner,
        // and no hit is counted.
        if (c.reacting) {
            EXPECT_EQ(shot.hitCount, 0);
            EXPECT_EQ(shot.playerLink, &Other());
            continue;
        }
        // The vertical speed is turned round as well, but the scale does not apply to it: it is
        // -200 in the half and double rows too.
        EXPECT_EQ(shot.speed.y, -200) << c.what;
        EXPECT_EQ(shot.muki, 0) << c.what;
        EXPECT_EQ(shot.hitCount, 1) << c.what;
        EXPECT_EQ(shot.playerLink, &self) << c.what;
        // The child turns from its own facing, 0 to 1, while the shot goes from 1 to 0.
        EXPECT_EQ(trail.muki, 1) << c.what;
        // The shot is at x 0, so a child 640 to its right ends up 640 to its left.
        EXPECT_EQ(trail.posX, -640) << c.what << ": mirrored about the reflected object";
    }
}

TEST_F(FrameCommandsTest, TheLinkedReflectionTakesTheTargetsSideOnceTheAttackConnected) {
    // The reflection needs hit status 0x4 and no hits remaining. Counter code 22 then takes 2 from
    // counter 2, 3 to 1, but only if argument 4 asks for it; a refused row keeps all 3.
    const struct {
        uint32_t interrupt;
        uint8_t remaining;
        int32_t spend;  // argument 4
        bool takes;
        uint8_t counterLeft;
    } cases[] = {
        {0x4, 0, 1, true, 1},
        {0x4, 0, 0, true, 3},
        {0x2, 0, 1, false, 3},  // connected another way
        {0x4, 2, 1, false, 3},  // not connected yet
    };
    for (const auto& c : cases) {
        PL_EFFECT& mirror = TestEffect(6, Self());
        mirror.side = 0;
        mirror.muki = 0;
        mirror.rootLink = &Self();
        mirror.linkedTarget = &Other();
        mirror.hitStatus = c.interrupt;
        mirror.remainingHits = mirror.remainingHitsStart = c.remaining;
        Other().side = 1;
        Other().muki = 1;
        // Cleared for each row, since a row that succeeds leaves the link pointing at Self.
        Other().playerLink = nullptr;
        Self().resourceCounters[2] = 3;
        // The last argument selects the linked form, which changes the mirror's own side and
        // facing to the target's and makes the fighter the target's owner.
        BtlFrameCmd_Run(mirror, FrameCommand(19, {0, 0, 0, c.spend, 22, 0, 0, 0, 1}));
        EXPECT_EQ(mirror.side, c.takes ? 1 : 0) << c.interrupt << " " << int(c.remaining);
        EXPECT_EQ(mirror.muki, c.takes ? 1 : 0);
        EXPECT_EQ(Other().playerLink, c.takes ? &Self() : nullptr);
        EXPECT_EQ(Self().resourceCounters[2], c.counterLeft);
    }
    // Without a linked target nothing happens.
    PL_EFFECT& lone = TestEffect(7, Self());
    // The hit status is the one the rows above accept, so the lack of a target is what stops the
    // command.
    lone.hitStatus = 0x4;
    BtlFrameCmd_Run(lone, FrameCommand(19, {0, 0, 0, 1, 22, 0, 0, 0, 1}));
    EXPECT_EQ(lone.side, 0);
}

TEST_F(FrameCommandsTest, AKnockedOutOwnerRestartsTheBoundEffect) {
    // Static so that the lambda can reach it without a capture, and emptied at the start because
    // it keeps its contents between runs.
    static std::vector<std::pair<CHARA_DATA*, int32_t>> started;
    started.clear();
    BtlGrabEventServices services;
    services.startBoundEffect = [](CHARA_DATA& object, int32_t index) { started.emplace_back(&object, index); };
    BtlGrabEvents_SetServices(services);
    PL_EFFECT& aura = TestEffect(3, Self());
    Self().ownerPlayer = &Self();
    Self().koFlag = 0;
    BtlFrameCmd_Run(aura, FrameCommand(5, {}));
    EXPECT_TRUE(started.empty());
    Self().koFlag = 1;
    BtlFrameCmd_Run(aura, FrameCommand(5, {}));
    ASSERT_EQ(started.size(), 1u);
    // The effect that ran the command is the one started, not its owner, and with index 0.
    EXPECT_EQ(started[0].first, &aura);
    EXPECT_EQ(started[0].second, 0);
    // Without a bound-effect table the command does nothing.
    BtlGrabEvents_SetServices({});
    BtlFrameCmd_Run(aura, FrameCommand(5, {}));
    // The owner is still knocked out, so only the empty services keep the count at 1.
    EXPECT_EQ(started.size(), 1u);
}

TEST_F(FrameCommandsTest, AShuffleKeepsEveryEntryAndFollowsTheBattleGenerator) {
    SyncRand_SeedGlobal(7);
    int32_t first[] = {10, 20, 30, 40, 50};
    BtlFrameCmd_Shuffle(first, 5);
    std::vector<int32_t> sorted(std::begin(first), std::end(first));
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives back the original five values, so the shuffle moved entries without losing or
    // doubling one.
    EXPECT_EQ(sorted, (std::vector<int32_t>{10, 20, 30, 40, 50}));
    // Seeding the generator again with the same number must give the same order. A shuffle drawing
    // on another source of chance would differ here.
    SyncRand_SeedGlobal(7);
    int32_t again[] = {10, 20, 30, 40, 50};
    BtlFrameCmd_Shuffle(again, 5);
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), std::begin(again)));
    int32_t one[] = {9};
    // A single entry has nothing to change places with and stays as it is.
    BtlFrameCmd_Shuffle(one, 1);
    EXPECT_EQ(one[0], 9);
}

TEST_F(FrameCommandsTest, AFollowUpNeedsNoReactionALiveSideAndTheKindsHold) {
    // Kind 0 asks for no hold and kind 1 for one of some sort, even 9. Kind 2 accepts hold 2 but
    // not 1, and kind 3 accepts 1 but not 2. The unknown kind 7 is allowed, while a reaction
    // refuses even kind 0.
    const struct {
        int32_t kind;
        uint8_t hold;
        int32_t reaction;
        bool allowed;
    } cases[] = {
        {0, 0, kReactionNone, true},  {1, 0, kReactionNone, false}, {1, 9, kReactionNone, true},
        {2, 1, kReactionNone, false}, {2, 2, kReactionNone, true},  {3, 2, kReactionNone, false},
        {3, 1, kReactionNone, true},  {0, 0, kReactionPlain, false}, {7, 0, kReactionNone, true},
    };
    PLAYER_DATA& self = Self();
    for (const auto& c : cases) {
        self.captureState = c.hold;
        self.boundPending.kind = c.reaction;
        EXPECT_EQ(BtlFrameCmd_FollowUpAllowed(self, c.kind), c.allowed) << c.kind << " " << int(c.hold);
    }
    // Hold and reaction are cleared first, so the refusal below comes from the knockout alone.
    self.captureState = 0;
    self.boundPending.kind = kReactionNone;
    self.koFlag = 1;
    EXPECT_FALSE(BtlFrameCmd_FollowUpAllowed(self, 0));
    self.koFlag = 0;
}

TEST_F(FrameCommandsTest, FollowUpCommandsPickAMotionAndTheValueCommandWaitsForOne) {
    PLAYER_DATA& self = Self();
    // Type 31 before any pick writes nothing.
    BtlFrameCmd_Run(self, FrameCommand(31, {0, 0, 3, 77}));
    // No follow-up has been picked, so the value command has nothing to wait on and leaves the
    // script value at 0.
    EXPECT_EQ(self.lp[3], 0);
    // Type 11 waits for its counter code (argument 5).
    self.resourceCounters[2] = 1;
    BtlFrameCmd_Run(self, FrameCommand(11, {0, 0, 0, 4, 23}));
    // Code 23 asks for 3 of counter 2 and only 1 is held, so the motion stays at -1, which means
    // none.
    EXPECT_EQ(self.followUpMotion, -1);
    self.resourceCounters[2] = 3;
    BtlFrameCmd_Run(self, FrameCommand(11, {0, 0, 0, 4, 23}));
    EXPECT_EQ(self.followUpMotion, 4);
    EXPECT_EQ(self.resourceCounters[2], 3);  // satisfied, not spent
    EXPECT_EQ(self.anim.action, 0);          // nothing jumps yet
    BtlFrameCmd_Run(self, FrameCommand(31, {0, 0, 3, 77}));
    // Now that a motion is picked, the same command writes argument 4 into the script value named
    // by argument 3.
    EXPECT_EQ(self.lp[3], 77);
    // Type 35: one of the four motions that are given, kind 1 needs a hold.
    self.followUpMotion = -1;
    BtlFrameCmd_Run(self, FrameCommand(35, {1, 0, 2, 0, 5}));
    EXPECT_EQ(self.followUpMotion, -1);
    self.captureState = 1;
    BtlFrameCmd_Run(self, FrameCommand(35, {1, 0, 2, 0, 5}));
    // Of the four motions 0, 2, 0 and 5 the zeros count as not given. The pick between the other
    // two is random, so either one is accepted.
    EXPECT_TRUE(self.followUpMotion == 2 || self.followUpMotion == 5) << self.followUpMotion;
    self.captureState = 0;
    // An input jump with argument 9 goes through the follow-up.
    self.followUpMotion = -1;
    // Direction and buttons are both 255, so the input always matches. Motion 3 is only noted as
    // the follow-up, and the action stays 0.
    BtlFrameCmd_Run(self, FrameCommand(6, {0, 255, 255, 3, 0, 0, 0, 0, 1}));
    EXPECT_EQ(self.anim.action, 0);
    EXPECT_EQ(self.followUpMotion, 3);
}

TEST_F(FrameCommandsTest, KeepingInTheStageHoldsTheFirstLimitTheSpeedCrosses) {
    const int32_t half = BtlStage_HalfWidth();
    // The command looks at where the speed would lead but does not apply it, so the inside row
    // keeps its position. In the right edge row x would pass its limit by 30 and y would pass the
    // ground by 30 as well. Only x is held and stopped, while y stays at -10 with its speed of 40.
    const struct {
        const char* name;
        int32_t x, y, vx, vy;
        int32_t wantX, wantY, wantVx, wantVy;
    } cases[] = {
        {"inside moves on", 0, -1000, 500, -500, 0, -1000, 500, -500},
        {"left edge", -half + 100, -1000, -300, 50, -half, -1000, 0, 50},
        {"right edge before the ground", half - 10, -10, 40, 40, half, -10, 0, 40},
        {"ground", 0, -10, 0, 40, 0, 0, 0, 0},
        {"top", 0, -720 * 128 + 5, 0, -40, 0, -720 * 128, 0, 0},
        {"moving away from an edge", half - 10, -10, -40, 0, half - 10, -10, -40, 0},
    };
    PLAYER_DATA& self = Self();
    for (const auto& c : cases) {
        // The origin is put back to 0 for each row, so that the positions in the table are
        // measured from the same point.
        self.originX = self.originY = 0;
        self.posX = c.x;
        self.posY = c.y;
        self.speed.x = c.vx;
        self.speed.y = c.vy;
        BtlFrameCmd_Run(self, FrameCommand(70, {}));
        EXPECT_EQ(self.posX, c.wantX) << c.name;
        EXPECT_EQ(self.posY, c.wantY) << c.name;
        EXPECT_EQ(self.speed.x, c.wantVx) << c.name;
        EXPECT_EQ(self.speed.y, c.wantVy) << c.name;
    }
}

}  // namespace
