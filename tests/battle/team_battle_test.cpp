// A side that fields a team, set up as the debug menu's sample team battle
// sets it up: the partner loads into the slot two on and waits off the
// field (not drawn, out of play, its input held back), the side's fighter
// starts the fight, and its team switch hands the field over; a save and a
// load keep who is on the field.
#include <gtest/gtest.h>

#include <vector>

#include "battle/camera/object_drawing.h"
#include "chara/moves/move_change.h"
#include "chara/motion/fighter_queries.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_side_record.h"
#include "chara/state/team_switch.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kKesra = 0;
constexpr int32_t kOmbrel = 1;
constexpr int32_t kPartnerSlot = 2;
constexpr int32_t kSwitchFrames = 4;

void ExpectOnField(const PLAYER_DATA& member, bool onField) {
    EXPECT_EQ(BtlTeam_IsWaiting(member), !onField);
    EXPECT_EQ(BtlChara_IsDrawn(member), onField) << "only the member on the field is drawn";
    EXPECT_EQ(Chara_IsInPlay(member), onField) << "only the member on the field is hit and pushed";
    EXPECT_EQ(Chara_OwnerOffField(member), !onField);
}

TEST(TeamBattle, APartnerWaitsOffTheFieldUntilTheSwitchHandsItOver) {
    BattleHarnessOptions options;
    options.chara[1] = kOmbrel;
    options.control[0] = 0;  // a player with no input: Kesra stands
    options.partner[0] = kOmbrel;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    const BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[0];
    EXPECT_EQ(record.teamFlag, kSideTag);
    EXPECT_EQ(record.memberSlot[0], 0);
    EXPECT_EQ(record.memberSlot[1], kPartnerSlot);
    EXPECT_EQ(g_BtlPlayerRecords[1].teamFlag, kSideSingle) << "the CPU side fights alone";
    EXPECT_FALSE(g_BtlPlayerPool[3].inUse) << "the side alone has no partner slot";

    PLAYER_DATA& kesra = g_BtlPlayerPool[0];
    PLAYER_DATA& ombrel = g_BtlPlayerPool[kPartnerSlot];
    ASSERT_TRUE(battle.StepIntoFight(10));
    ASSERT_TRUE(ombrel.inUse) << "the partner was placed";
    EXPECT_EQ(ombrel.charaNo, kOmbrel);
    EXPECT_EQ(ombrel.side, 0);
    EXPECT_EQ(BtlSide_GetActiveFighter(0), &kesra);
    ExpectOnField(kesra, true);
    ExpectOnField(ombrel, false);

    ASSERT_TRUE(Chara_RequestMove(kesra, "Mv_TagSwitch", 0));
    for (int32_t i = 0; i < kSwitchFrames; ++i) battle.Step();
    EXPECT_EQ(record.activeMember, 1);
    EXPECT_EQ(BtlSide_GetActiveFighter(0), &ombrel);
    ExpectOnField(ombrel, true);
    ExpectOnField(kesra, false);
    EXPECT_EQ(ombrel.isCpu, 0) << "the partner plays as its side plays";

    // The state after the switch saves and loads whole.
    std::vector<uint8_t> after;
    ASSERT_TRUE(battle.Save(after));
    const uint64_t hash = battle.StateHash();
    battle.Step();
    ASSERT_TRUE(battle.Load(after));
    EXPECT_EQ(battle.StateHash(), hash);
    EXPECT_EQ(BtlSide_GetActiveFighter(0), &ombrel);
    EXPECT_TRUE(BtlTeam_IsWaiting(kesra));
}

}  // namespace
