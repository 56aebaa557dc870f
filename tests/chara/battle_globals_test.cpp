/*
 * Dirties the battle's global records as a played battle would, runs the start or the release
 * step, and checks that each record is back at its start value. Both steps have to pass the same
 * checks, so a battle may begin from whatever the last one left.
 */
#include "battle_state_fixture.h"
#include "chara/battle_globals.h"
#include "chara/moves/move_change.h"
#include "chara/objects/object_numbers.h"
#include "chara/state/pressure_meter.h"
#include "chara/timing/anim_serial.h"
#include "chara/timing/stop_time.h"

namespace {

class BattleGlobalsTest : public BattleStepTest {};

// What a battle leaves behind: stop times, slow motion, a full update list,
// a tag side, a running round, pressure, effect objects in use.
void LeaveABattleBehind(PLAYER_DATA& fighter) {
    g_BtlStopTimeList.nextId = 40;
    g_BtlStopTimeList.entries.resize(3);
    g_BtlSlowMotion.entries.resize(2);
    // The fighter is marked as in use before the rebuild so that the list has an object to take
    // in.
    fighter.inUse = 1;
    BtlCharaUpdateList_Rebuild();
    g_BtlPlayerRecords[1].teamFlag = kSideTag;
    g_BtlRoundFlow.phase = 2;
    g_BtlPressureRecords[0].pressCounter = 30;
    g_BtlRoundPhase = 1;
    // A low and a high pool index are used, so a clearing that stops early is noticed.
    for (int32_t i : {0, 1999}) TestEffect(i, fighter);
    fighter.auraEffect = std::make_unique<BtlAura>();
    fighter.reuseSerial = g_BtlEffectPool[7].reuseSerial = 12;
    g_BtlMoveSerial = 345;
    g_BtlAnimSerialCounter = 678;
    BtlObjNum_Take(fighter, kObjNumFighter);
    g_BtlObjSerial = 91;
}

TEST_F(BattleGlobalsTest, StartAndReleaseLeaveEveryRecordAtItsStartValues) {
    for (void (*step)() : {BtlGlobals_Start, BtlGlobals_Release}) {
        // The records are dirtied again for each step; otherwise the release would be checked on
        // what the start had already cleaned.
        PLAYER_DATA& fighter = TestFighter(0, 0);
        LeaveABattleBehind(fighter);
        step();
        // Not all start values are zero: stop time ids begin at 1, and a player record's side is
        // its own index.
        EXPECT_EQ(g_BtlStopTimeList.nextId, 1);
        EXPECT_TRUE(g_BtlStopTimeList.entries.empty());
        EXPECT_TRUE(g_BtlSlowMotion.entries.empty());
        EXPECT_EQ(g_BtlCharaUpdateList.count, 0);
        EXPECT_EQ(std::size(g_BtlCharaUpdateList.entries), 2048u);
        EXPECT_EQ(g_BtlPlayerRecords[1].teamFlag, kSideSingle);
        EXPECT_EQ(g_BtlPlayerRecords[1].side, 1);
        EXPECT_EQ(g_BtlRoundFlow.phase, 0);
        EXPECT_EQ(g_BtlPressureRecords[0].pressCounter, 0);
        EXPECT_EQ(g_BtlRoundPhase, 0);
        EXPECT_EQ(g_BtlEffectPool[0].inUse, 0);
        EXPECT_EQ(g_BtlEffectPool[1999].inUse, 0);
        EXPECT_EQ(fighter.reuseSerial, 0);
        EXPECT_EQ(g_BtlEffectPool[7].reuseSerial, 0);
        EXPECT_EQ(g_BtlMoveSerial, 0u);
        EXPECT_EQ(g_BtlAnimSerialCounter, 0);
        EXPECT_EQ(g_BtlObjSerial, 0);
        EXPECT_EQ(g_BtlObjNumManager.ActiveCount(), 0);
    }
    // Only the release at exit takes back what fighters own.
    EXPECT_EQ(g_BtlPlayerPool[0].auraEffect, nullptr);
}

}  // namespace
