// The battle set-up of the sides and the round initialisation of the
// fighters, the side records and Survival's carried life and meter.
#include "battle/loop/round_init.h"

#include <gtest/gtest.h>

#include "battle/records/chara_table.h"
#include "battle/records/common_effect_data.h"
#include "battle/records/player_record.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_record.h"
#include "battle_mode_fixture.h"
#include "chara/battle_object_fixture.h"

namespace {

class RoundInit : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        ResetBattleObjects();
        for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) gauge = BtlSpGaugeRecord{};
    }
    void TearDown() override {
        ResetBattleObjects();
        g_BtlCharaTable.entries.clear();
        BattleModeTest::TearDown();
    }
};

TEST_F(RoundInit, ATagCharacterFieldsTwoMembersTheReserveWaits) {
    g_BtlCharaTable.entries.assign(2, BtlCharaEntry{});
    for (BtlCharaEntry& entry : g_BtlCharaTable.entries) entry.live = 1;
    g_BtlCharaTable.entries[1].tag = 1;
    g_BtlPlayerRecords[0].chara = 0;
    g_BtlPlayerRecords[1].chara = 1;
    g_BtlPlayerRecords[1].SP[3] = 9;
    BtlSetup_SideMembers(0);
    BtlSetup_SideMembers(1);
    EXPECT_EQ(g_BtlPlayerRecords[0].teamFlag, kSideSingle);
    EXPECT_EQ(g_BtlPlayerRecords[1].teamFlag, kSideTag);
    EXPECT_EQ(g_BtlPlayerRecords[1].SP[3], 0);
    g_BtlPlayerRecords[1].activeMember = 1;
    EXPECT_EQ(BtlSide_ActiveSlot(1), 3);
    g_BtlPlayerRecords[1].activeMember = 0;

    for (int32_t slot : {0, 1, 3}) {
        PLAYER_DATA& fighter = TestFighter(slot, uint8_t(slot % 2));
        fighter.hp = 10;
        fighter.isCpu = 1;
    }
    g_BtlPlayerRecords[1].dmgReduce = 500;
    g_BtlTugSides[0].cells = 7;
    BtlRound_Init();
    EXPECT_EQ(g_BtlPlayerRecords[1].dmgReduce, 0);
    EXPECT_EQ(g_BtlTugSides[0].cells, 0);
    for (int32_t slot : {0, 1, 3}) {
        const PLAYER_DATA& fighter = g_BtlPlayerPool[slot];
        EXPECT_EQ(fighter.inUse, 1) << slot;
        EXPECT_EQ(fighter.hp, 10000) << slot;
        EXPECT_EQ(fighter.side, slot % 2) << slot;
        EXPECT_EQ(fighter.isCpu, 1) << slot;
        EXPECT_EQ((fighter.objectFlags & 0x4) != 0, slot == 3) << slot;
    }
    EXPECT_EQ(g_BtlPlayerPool[2].inUse, 0);
}

TEST_F(RoundInit, SurvivalCarriesLifeAndMeterAndArmsTheCpu) {
    g_BtlModeInfo.playKind = kPlayKindSingle;
    g_BtlModeInfo.subMode = kSubModeSurvival;
    struct Case {
        int32_t wins, carryLife, carryMeter;
        int32_t playerLife, playerMeter, cpuMeter;
    } const cases[] = {
        {0, 0, 0, 10000, 0, 0},          // the first battle stores what the player has
        {3, 4000, 25000, 4000, 20000, 0},  // the stored meter is held at its maximum
        {25, 4000, 5000, 4000, 5000, 10000},
        {45, 4000, 5000, 4000, 5000, 20000},
    };
    for (const Case& c : cases) {
        BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[0];
        record.survivalWins = c.wins;
        record.carryLife = c.carryLife;
        record.carryMeter = c.carryMeter;
        TestFighter(0, 0);
        TestFighter(1, 1);
        for (BtlSpGaugeRecord& gauge : g_BtlPlayerSpGauges) {
            gauge = BtlSpGaugeRecord{};
            gauge.maximum = 20000;
        }
        BtlRound_Init();
        EXPECT_EQ(g_BtlPlayerPool[0].hp, c.playerLife) << c.wins;
        EXPECT_EQ(g_BtlPlayerSpGauges[0].amount, c.playerMeter) << c.wins;
        EXPECT_EQ(g_BtlPlayerSpGauges[1].amount, c.cpuMeter) << c.wins;
        if (c.wins == 0) {
            EXPECT_EQ(record.carryLife, 10000);
        }
    }
}

TEST_F(RoundInit, AMissingCommonEffectFileStillLetsTheBattleGoOn) {
    EXPECT_EQ(BtlEffect_LoadCommonData(), 1);
    EXPECT_EQ(g_BtlStandalonePlayer.inUse, 0);
}

}  // namespace
