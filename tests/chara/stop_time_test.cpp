// Stop time: when a stop takes effect, who it stops, how it ends, and the
// snapshot blocks of the stop-time list and the battle's hold words.
#include <gtest/gtest.h>

#include <vector>

#include "battle_state_fixture.h"
#include "chara/motion/chara_motion_install.h"
#include "chara/objects/update_list.h"
#include "chara/timing/frame_gates.h"
#include "chara/timing/stop_time.h"

namespace {

// The hold words are globals that the tests write directly, so they are reset on both ends, inside
// the base fixture's own set-up and tear-down.
class StopTimeTest : public BattleStepTest {
protected:
    void SetUp() override {
        BattleStepTest::SetUp();
        BtlHolds_Reset();
    }
    void TearDown() override {
        BtlHolds_Reset();
        BattleStepTest::TearDown();
    }

    // Builds a stop for side 0. The owner is a stop-time id, not a pool slot: the object whose
    // stopTimeId matches keeps moving.
    static BtlStopTimeEntry Stop(int16_t owner, int32_t timer, uint8_t cancelOnHit = 0) {
        BtlStopTimeEntry entry;
        entry.ownerId = owner;
        entry.ownerSide = 0;
        entry.timer = timer;
        entry.cancelOnHit = cancelOnHit;
        return entry;
    }
};

TEST_F(StopTimeTest, AStopAddedDuringAFrameFreezesOthersFromTheNextStepForItsTime) {
    CharaMotion_InstallServices();
    PLAYER_DATA& owner = TestFighter(0, 0);
    PLAYER_DATA& other = TestFighter(1, 1);
    owner.stopTimeId = 3;
    BtlStopTimeList_Put(Stop(3, 30));
    // Pending: nobody is stopped yet by live entries, but the invulnerability
    // countdown (key 1) already counts it.
    EXPECT_FALSE(Chara_IsFrozen(other));
    EXPECT_FALSE(BtlStopTime_IsStopped(g_BtlStopTimeList, other.stopTimeId, 0));
    EXPECT_TRUE(BtlStopTime_IsStopped(g_BtlStopTimeList, other.stopTimeId, 1));
    EXPECT_FALSE(BtlStopTimeList_IsOwner(3));

    int32_t frozenFrames = 0;
    // The first step makes the stop live and also counts it down, 30 to 29. The other fighter is
    // therefore frozen after steps 1 to 29, and step 30 brings the timer to 0 and removes the
    // entry, which makes 29 frozen frames and not 30.
    for (int32_t step = 1; step <= 30; ++step) {
        BtlStopTime_Step();
        if (step == 1) {
            EXPECT_EQ(g_BtlStopTimeList.entries[0].timer, 29);
        }
        if (Chara_IsFrozen(other)) {
            ++frozenFrames;
            EXPECT_FALSE(Chara_IsFrozen(owner)) << step;
            EXPECT_TRUE(BtlStopTimeList_IsOwner(3));
        }
    }
    EXPECT_EQ(frozenFrames, 29);
    EXPECT_TRUE(g_BtlStopTimeList.entries.empty());
}

TEST_F(StopTimeTest, AFreezeAllStopsEveryoneButEffectsThatRunThroughIt) {
    CharaMotion_InstallServices();
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.stopTimeId = 3;
    PL_EFFECT& through = TestEffect(0, fighter);
    // This flag is the one difference between the two effects. Both are made for the same frozen
    // fighter, so having that owner does not exempt either of them.
    through.objectFlags = 0x400000;
    PL_EFFECT& plain = TestEffect(1, fighter);
    BtlStopTime_AddStopAll(10);
    // The queries below need this step, since a new stop is only pending until the next one.
    BtlStopTime_Step();
    EXPECT_TRUE(Chara_IsFrozen(fighter));
    EXPECT_TRUE(Chara_IsFrozen(plain));
    EXPECT_FALSE(Chara_IsFrozen(through));
    EXPECT_TRUE(BtlStopTime_IsAnyStopAll());
    EXPECT_TRUE(BtlStopTimeList_IsOwner(kStopTimeAll));
    EXPECT_FALSE(BtlStopTime_IsFreeNoFlag());
}

TEST_F(StopTimeTest, ACancelableStopEndsAtTheStepAfterItsOwnerIsHit) {
    PLAYER_DATA& owner = TestFighter(0, 0);
    owner.stopTimeId = 5;
    // The 60 frames are far from over when the test ends, so only the cancel flag can explain why
    // the entry goes.
    BtlStopTimeList_Put(Stop(5, 60, 1));
    BtlStopTime_Step();
    ASSERT_EQ(g_BtlStopTimeList.entries.size(), 1u);
    // A reaction on the fighter with id 5 counts as the owner being hit. The query sees it at
    // once, but the entry stays in the list until the next step.
    owner.boundPending.kind = kReactionPlain;
    EXPECT_TRUE(BtlStopTimeList_IsOwnerHit(g_BtlStopTimeList.entries[0]));
    BtlStopTime_Step();
    EXPECT_TRUE(g_BtlStopTimeList.entries.empty());
}

TEST_F(StopTimeTest, IdsAreFreshUnlessOwnedAndNeverTheUngroupedOrFreezeAllId) {
    // Passing 0 asks for a fresh id, whereas an id that an entry already owns, like 7 below, is
    // handed back as it is.
    EXPECT_EQ(BtlStopTimeList_GetId(0), 1);
    EXPECT_EQ(BtlStopTimeList_GetId(0), 2);
    BtlStopTimeList_Put(Stop(7, 5));
    EXPECT_EQ(BtlStopTimeList_GetId(7), 7);
    // Near the end of the 16-bit range the ids go to 0xFFFF and then on to 1, because 0 means that
    // no id is held.
    g_BtlStopTimeList.nextId = 0xFFFE;
    EXPECT_EQ(BtlStopTimeList_GetId(0), 0xFFFF);
    EXPECT_EQ(BtlStopTimeList_GetId(0), 1);
}

TEST_F(StopTimeTest, FreeQueriesFollowTheHoldWords) {
    struct Case {
        const char* what;
        void (*set)();
        bool free;
        bool freeNoFlag;
        bool basic;
    };
    // The three queries are nested: the basic one closes for the control lock and a finishing
    // round, the one without the flag also for a cut-in, and the full one also for the charge
    // display. Cut-in index 0 is a real cut-in, so "none" must be some other value.
    const Case cases[] = {
        {"nothing", [] {}, true, true, true},
        {"charge display", [] { g_BtlChargeDisplay = 1; }, false, true, true},
        {"cut-in", [] { g_BtlCutInIndex = 0; }, false, false, true},
        {"control lock", [] { g_BtlControlLock = 1; }, false, false, false},
        {"round finishing", [] { g_BtlRoundFlow.finishCounter = 1; }, false, false, false},
    };
    for (const Case& c : cases) {
        // The cases write to the hold words and to the round flow, so both are reset before the
        // next case sets its own.
        BtlHolds_Reset();
        BtlFlowState_Reset();
        c.set();
        EXPECT_EQ(BtlStopTime_IsFree(), c.free) << c.what;
        EXPECT_EQ(BtlStopTime_IsFreeNoFlag(), c.freeNoFlag) << c.what;
        EXPECT_EQ(BtlStopTime_IsFreeBasic(), c.basic) << c.what;
    }
}

TEST_F(StopTimeTest, SnapshotsRoundTripByteForByteAndRefuseShortBlocks) {
    BtlStopTimeList_Put(Stop(3, 30, 1));
    BtlStopTimeList_Put(Stop(-2, 12));
    g_BtlStopTimeList.nextId = 9;
    std::vector<uint8_t> saved(64);
    const size_t size = BtlStopTimeList_SaveRecord(g_BtlStopTimeList, saved.data(), saved.size());
    EXPECT_EQ(size, 36u);
    BtlStopTimeList loaded;
    EXPECT_EQ(BtlStopTimeList_LoadRecord(loaded, saved.data(), size), 36u);
    std::vector<uint8_t> again(64);
    EXPECT_EQ(BtlStopTimeList_SaveRecord(loaded, again.data(), again.size()), 36u);
    // Both buffers began as 64 zeros and are compared whole, so a stray byte behind the 36 saved
    // ones would show as well.
    EXPECT_EQ(saved, again);
    EXPECT_EQ(loaded.nextId, 9);
    EXPECT_EQ(loaded.entries[1].ownerId, -2);

    // Cut short, or a count that the block cannot hold: nothing changes.
    EXPECT_EQ(BtlStopTimeList_LoadRecord(loaded, saved.data(), 35), 0u);
    // Six bytes whose count reads 0xFFFFFFFF, with no entry behind it. The load answers 0 and the
    // list keeps its two entries.
    const uint8_t huge[] = {0, 1, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(BtlStopTimeList_LoadRecord(loaded, huge, sizeof huge), 0u);
    EXPECT_EQ(loaded.entries.size(), 2u);
    EXPECT_EQ(BtlStopTimeList_SaveRecord(loaded, again.data(), 35), 0u);

    g_BtlSlowMotion.skipFlag = 1;
    g_BtlSlowMotion.entries = {{1, 20, 300, 10, 5, 0}};
    // One entry takes 8 + 24 x 1 = 32 bytes.
    EXPECT_EQ(BtlSlowMotion_SaveRecord(g_BtlSlowMotion, saved.data(), saved.size()), 32u);
    BtlSlowMotionList slow;
    EXPECT_EQ(BtlSlowMotion_LoadRecord(slow, saved.data(), 32), 32u);
    EXPECT_EQ(slow.entries[0].power, 300);

    g_BtlControlLock = 2;
    g_BtlTalkDemoFilter = 7;
    uint8_t lock[4], talk[4];
    EXPECT_EQ(BtlControlLock_Save(lock, 4), 4u);
    EXPECT_EQ(BtlTalkDemoFilter_Save(talk, 4), 4u);
    // The reset comes between saving and loading, so the 2 and the 7 checked at the end can only
    // have come from the saved bytes. A block of three bytes is refused with 0.
    BtlHolds_Reset();
    EXPECT_EQ(BtlControlLock_Load(lock, 3), 0u);
    EXPECT_EQ(BtlControlLock_Load(lock, 4), 4u);
    EXPECT_EQ(BtlTalkDemoFilter_Load(talk, 4), 4u);
    EXPECT_EQ(g_BtlControlLock, 2);
    EXPECT_EQ(g_BtlTalkDemoFilter, 7);
}

}  // namespace
