// The frame-event dispatcher and the event pass, the object-number manager,
// and releasing and binding child objects.
#include <gtest/gtest.h>

#include "battle_object_fixture.h"
#include "chara/effects/child_objects.h"
#include "chara/motion/chara_animation.h"
#include "chara/effects/effect_manager.h"
#include "chara/effects/frame_commands.h"
#include "chara/effects/frame_events.h"
#include "chara/objects/object_numbers.h"
#include "chara/objects/update_list.h"
#include "frame_records_fixture.h"
#include "pattern_fixture.h"

namespace {

// Gives a fighter four actions of one frame each and checks what events and commands attached to
// frames do to it and to the objects it spawns. Events reach the dispatcher either through the
// battle frame's effect pass, which needs the fighter's pending byte, or by a direct call whose
// result tells whether the kind is handled. Commands are run directly, and a jump shows up as a
// change of action number. Spawned effects live in a global list, so the battle objects are reset
// before and after each fixture test. The object-number and command-phase tests need no fighter.
class FrameEventsTest : public BattleObjectTest {
protected:
    void SetUp() override {
        BattleObjectTest::SetUp();
        // Gives released effects a way out of the global list. It is set after the base setup, so
        // the base cannot overwrite it.
        g_BtlObjectServices.effectTakeBack = BtlEffectList_Remove;
        BtlObj_ResetAll();
        for (int32_t action = 0; action < 4; ++action) patterns_.AddFrame(action, 10);
        PLAYER_DATA& fighter = TestFighter(0, 0);
        fighter.motionList = patterns_.List();
    }
    void TearDown() override {
        BtlObj_ResetAll();
        BattleObjectTest::TearDown();
    }

    // Returns the single frame of action 0. Events are added to it before the fighter enters it,
    // since entering is what marks them as pending.
    Kdx6Frame& FirstFrame() { return *patterns_.List()->patterns[0]->frames[0]; }

    TestPatterns patterns_;
};

TEST_F(FrameEventsTest, FrameEventsRunInOrderOnceThePendingByteIsSet) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    Kdx6Frame& frame = FirstFrame();
    frame.efs.push_back(std::make_unique<Kdx6EfRecord>(FrameEvent(kEventSpawn, 2, {{2, 10}})));
    // An empty entry in the middle is skipped and does not end the list, as the two events after
    // it still take effect.
    frame.efs.push_back(nullptr);
    frame.efs.push_back(std::make_unique<Kdx6EfRecord>(FrameEvent(kEventSystem, 22, {{2, 5000}, {7, 2}})));
    frame.efs.push_back(std::make_unique<Kdx6EfRecord>(FrameEvent(kEventSystem, 6, {{2, 300}, {4, 20}})));
    Chara_SetActionFrame(fighter, 0, 0);
    ASSERT_EQ(fighter.eventPending, 1);

    BtlFrame_EffectPass();
    EXPECT_EQ(fighter.eventPending, 0);
    ASSERT_EQ(g_BtlEffectList.count, 1);
    EXPECT_EQ(g_BtlEffectList.entries[0]->anim.action, 2);
    // Scale is given in ten-thousandths: 5000 becomes 0.5 on both axes.
    EXPECT_FLOAT_EQ(fighter.scaleX, 0.5f);
    EXPECT_FLOAT_EQ(fighter.scaleY, 0.5f);
    EXPECT_EQ(fighter.speed.x, 300);
    EXPECT_EQ(fighter.speed.xAdd, 20);

    // Nothing runs twice, and a held object keeps its events for later.
    BtlFrame_EffectPass();
    EXPECT_EQ(g_BtlEffectList.count, 1);
    // The byte is set by hand because the first pass consumed it. The capture state then holds the
    // pass back, and the byte stays 1, so the events are delayed rather than lost.
    fighter.eventPending = 1;
    fighter.captureState = 1;
    BtlFrame_EffectPass();
    EXPECT_EQ(fighter.eventPending, 1);
    EXPECT_EQ(g_BtlEffectList.count, 1);
}

TEST_F(FrameEventsTest, DispatcherAnswersWhichKindsItHandles) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    EXPECT_EQ(BtlEvent_Dispatch(fighter, nullptr), 0);
    const Kdx6EfRecord unhandled = FrameEvent(7, 0);
    EXPECT_EQ(BtlEvent_Dispatch(fighter, &unhandled), 0);
    // A ballistic speed needs at least two frames and a positive gravity.
    fighter.speed.x = 11;
    for (const Kdx6EfRecord& event :
         {FrameEvent(kEventSystem, 6, {{13, 2}, {2, 10}, {3, 0}}), FrameEvent(kEventSystem, 6, {{13, 2}, {2, 1}, {3, 5}})}) {
        // The event still counts as handled when its values are refused: the answer is 1 and the
        // speed keeps its 11. The first has zero gravity, the second just one frame.
        EXPECT_EQ(BtlEvent_Dispatch(fighter, &event), 1);
        EXPECT_EQ(fighter.speed.x, 11);
    }
    // Facing the opponent keeps the facing when both stand at the same x.
    PLAYER_DATA& opponent = TestFighter(1, 1);
    BtlCharaUpdateList_Rebuild();
    opponent.posX = fighter.posX;
    fighter.muki = 1;
    const Kdx6EfRecord face = FrameEvent(kEventSystem, 5, {{2, 1}});
    EXPECT_EQ(BtlEvent_Dispatch(fighter, &face), 1);
    EXPECT_EQ(fighter.muki, 1);
    // One pixel, 128 units, to the right is enough to turn the fighter from facing left (1) to
    // facing right (0).
    opponent.posX = fighter.posX + 128;
    EXPECT_EQ(BtlEvent_Dispatch(fighter, &face), 1);
    EXPECT_EQ(fighter.muki, 0);
}

TEST(ObjectNumbersTest, ResetReleaseAndFrameRecords) {
    CObjNumManager numbers;
    EXPECT_EQ(numbers.Assign(0, 100, nullptr), 0);
    EXPECT_EQ(numbers.Assign(1, 200, nullptr), 1);
    EXPECT_EQ(numbers.Assign(1, 300, nullptr), 2);
    // Releases the kind 1 numbers, 1 and 2, and records their keys. Key 100 was assigned as kind 0
    // and keeps number 0.
    numbers.ResetKind1();
    EXPECT_EQ(numbers.ActiveCount(), 1);
    EXPECT_EQ(numbers.ReleasedKeys(), (std::vector<int32_t>{200, 300}));
    EXPECT_EQ(numbers.Assign(1, 400, nullptr), 1);  // the lowest free number again

    EXPECT_EQ(numbers.ReleaseByKey(999), 0);
    EXPECT_EQ(numbers.ActiveCount(), 2);
    for (int32_t i = 0; i < 3; ++i) numbers.AddFrameRecord(100);
    numbers.AddFrameRecord(400);
    // Releasing a key also removes every frame record it has, here three, and leaves those of
    // other keys alone.
    EXPECT_EQ(numbers.ReleaseByKey(100), 1);
    EXPECT_EQ(numbers.FrameKeys(), (std::vector<int32_t>{400}));
    numbers.ClearFrameLists();
    EXPECT_TRUE(numbers.FrameKeys().empty());
    EXPECT_TRUE(numbers.ReleasedKeys().empty());
}

TEST_F(FrameEventsTest, ReleasingAnObjectTakesItsChildrenAndUnbindingKeepsThePlace) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    const Kdx6EfRecord spawn = FrameEvent(kEventSpawn, 0);
    ASSERT_EQ(BtlEvent_Dispatch(fighter, &spawn), 1);
    // The entries are looked up before anything is released, because the positions in the list may
    // change once the parent is gone.
    PL_EFFECT& parent = *g_BtlEffectList.entries[0];
    ASSERT_EQ(BtlEvent_Dispatch(parent, &spawn), 1);
    ASSERT_EQ(BtlEvent_Dispatch(parent, &spawn), 1);
    PL_EFFECT& goes = *g_BtlEffectList.entries[1];
    PL_EFFECT& stays = *g_BtlEffectList.entries[2];
    goes.procFlags = kChildProcParentRelease;  // no script name: released without a call
    // Without the release flag this child outlives its parent. Being bound, its place is the sum
    // of origin and offset, 1000 + 24.
    stays.objectFlags |= kChildBound;
    stays.originX = 1000;
    stays.posX = 24;

    BtlChara_Release(parent);
    EXPECT_EQ(parent.inUse, 0);
    EXPECT_EQ(goes.inUse, 0);
    EXPECT_EQ(stays.inUse, 1);
    // The bound child moved to the fighter, still seen where it was.
    EXPECT_EQ(stays.parentLink, &fighter);
    EXPECT_EQ(stays.originX + stays.posX, 1024);

    // Binding to nothing folds the origin into the position, 1000 + 24 = 1024, and clears the
    // bound flag, so the object does not jump on screen.
    BtlChara_BindTo(stays, nullptr);
    EXPECT_EQ(stays.originX, 0);
    EXPECT_EQ(stays.posX, 1024);
    EXPECT_EQ(stays.objectFlags & kChildBound, 0u);
}

}  // namespace

namespace {

TEST_F(FrameEventsTest, CancelCommandsNeedTheirInterruptBits) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    const struct {
        int32_t code;
        uint32_t word;
        bool jumps;
    } cases[] = {
        {0, 0x2, true}, {0, 0x1, false}, {3, 0x8, true}, {3, 0x10, false}, {6, 0x4, true},
        {103, 0x1, true}, {103, 0x101, false}, {0, 0x82, false},
    };
    // Each code accepts its own bit: 0 takes 0x2, 3 takes 0x8, 6 takes 0x4 and 103 takes 0x1. An
    // extra bit can still forbid the cancel, as 0x82 does for code 0 and 0x101 for code 103.
    for (const auto& c : cases) {
        Chara_SetActionFrame(fighter, 0, 0);
        // Set after the action, because entering a frame can clear the hit status.
        fighter.hitStatus = c.word;
        fighter.remainingHits = 0;
        BtlFrameCmd_Run(fighter, FrameCommand(3, {2, c.code}));
        EXPECT_EQ(fighter.anim.action, c.jumps ? 2 : 0) << c.code << " " << c.word;
    }
    // An attack with hits left cancels nothing; a jump past 9999 goes to 0.
    Chara_SetActionFrame(fighter, 1, 0);
    fighter.hitStatus = 0x2;
    fighter.remainingHits = 1;
    BtlFrameCmd_Run(fighter, FrameCommand(3, {2, 0}));
    EXPECT_EQ(fighter.anim.action, 1);
    fighter.remainingHits = 0;
    BtlFrameCmd_Run(fighter, FrameCommand(3, {10000, 0}));
    EXPECT_EQ(fighter.anim.action, 0);
}

TEST_F(FrameEventsTest, RandomBranchWithTheWholeRangeAlwaysJumps) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    for (int32_t i = 0; i < 20; ++i) {
        Chara_SetActionFrame(fighter, 0, 0);
        BtlFrameCmd_Run(fighter, FrameCommand(8, {0, 3, 512}));
        EXPECT_EQ(fighter.anim.action, 3);
        // A chance of 0 never jumps, so the fighter stays in action 3 from the command before.
        // Repeating both commands guards against a lucky draw.
        BtlFrameCmd_Run(fighter, FrameCommand(8, {0, 1, 0}));
        EXPECT_EQ(fighter.anim.action, 3);
    }
}

TEST(FrameCommandPhases, OnlyTypes14And51RunInEveryPhase) {
    for (int32_t type = 0; type < 64; ++type) {
        const int32_t phase = BtlFrameCmd_Phase(type);
        if (type == 14 || type == 51) {
            EXPECT_EQ(phase, kFrameCmdEveryPhase);
        } else {
            EXPECT_EQ(phase, (type == 15 || type == 19 || type == 20) ? 1 : 0) << type;
        }
    }
}


TEST_F(FrameEventsTest, StateEventsRecoverLifePlaceAndFlagTheOwner) {
    PLAYER_DATA& fighter = g_BtlPlayerPool[0];
    // Each event must also be reported as handled, even one that changes nothing, such as the
    // recovery during a capture below.
    const auto run = [&fighter](const Kdx6EfRecord& event) { EXPECT_EQ(BtlEvent_Dispatch(fighter, &event), 1); };
    // Life grows up to the recoverable life, never past it.
    fighter.hp = 500;
    fighter.hpRecover = 800;
    run(FrameEvent(kEventSystem, 4, {{2, 200}}));
    EXPECT_EQ(fighter.hp, 700);
    // 700 + 200 would be 900, so the recoverable life of 800 cuts it off.
    run(FrameEvent(kEventSystem, 4, {{2, 200}}));
    EXPECT_EQ(fighter.hp, 800);
    fighter.hp = 500;
    fighter.captureState = 1;
    run(FrameEvent(kEventSystem, 4, {{2, 200}}));
    EXPECT_EQ(fighter.hp, 500);
    fighter.captureState = 0;

    // Placement: a move mirrored by the facing, or beside the parent.
    fighter.muki = 1;
    fighter.posX = 0;
    run(FrameEvent(kEventSystem, 12, {{2, 10}, {3, -5}}));
    EXPECT_EQ(fighter.posX, -10 * 128);
    EXPECT_EQ(fighter.posY, -5 * 128);
    // The 16 in w6 switches the mirroring off: the fighter faces left, yet 10 pixels are added,
    // and -1280 + 1280 = 0.
    run(FrameEvent(kEventSystem, 12, {{2, 10}, {6, 16}}));
    EXPECT_EQ(fighter.posX, 0);
    PL_EFFECT& effect = TestEffect(7, fighter);
    effect.rootLink = &fighter;
    // With w13 at 2 the place is measured from the parent and its facing: 20 pixels ahead of a
    // fighter facing left at x 0 is -20 pixels, and y is -5 + 4 = -1 pixel.
    const Kdx6EfRecord beside = FrameEvent(kEventSystem, 12, {{2, 20}, {3, 4}, {13, 2}});
    EXPECT_EQ(BtlEvent_Dispatch(effect, &beside), 1);
    EXPECT_EQ(effect.posX, -20 * 128);
    EXPECT_EQ(effect.posY, -5 * 128 + 4 * 128);

    // Homing: the speed turns towards the opponent and grows by w3.
    PLAYER_DATA& other = TestFighter(1, 1);
    other.posX = 300 * 128;
    other.posY = 4096;  // its aim point (32 pixels above its feet) lies level with the object
    fighter.posX = fighter.posY = 0;
    // Starting from rest makes the result just the growth of 600, and with the aim point level,
    // all of it goes to x.
    fighter.speed = ObjVector{};
    run(FrameEvent(kEventSystem, 8, {{3, 600}}));
    EXPECT_EQ(fighter.speed.x, 600);
    EXPECT_EQ(fighter.speed.y, 0);

    // The owner's flag word.
    run(FrameEvent(kEventSystem, 254, {}));
    run(FrameEvent(kEventSystem, 255, {}));
    EXPECT_EQ(fighter.playerFlags & 3u, 3u);
}

}  // namespace
