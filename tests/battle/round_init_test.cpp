// The battle set-up of the sides and the round initialisation of the
// fighters, the side records and Survival's carried life and meter.
#include "battle/loop/round_init.h"

#include <gtest/gtest.h>

#include "battle/hud/announce.h"
#include "battle/loop/battle_resets.h"
#include "battle/records/battle_setup_record.h"
#include "battle/records/chara_table.h"
#include "battle/records/common_effect_data.h"
#include "battle/records/player_record.h"
#include "battle/records/sp_gauge.h"
#include "battle/records/tug_record.h"
#include "battle_mode_fixture.h"
#include "chara/battle_object_fixture.h"
#include "chara/state/battle_setup.h"

namespace {

// Fills the global side records, fighter pool and gauges by hand, runs a set-up or round
// initialisation call and reads the same globals back. Most tests plant values that differ from
// the expected ones, so a pass shows that the call wrote them. The tests share these globals, so
// the fixture clears the fighters and gauges before each test and empties the character table
// afterwards.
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
    // Character 1 is the tag character and is given to side 1, while side 0 takes the plain
    // character 0, so one set-up covers both kinds of side.
    g_BtlCharaTable.entries[1].tag = 1;
    g_BtlPlayerRecords[0].chara = 0;
    g_BtlPlayerRecords[1].chara = 1;
    // A leftover that the member set-up must clear; it is checked right after the two calls.
    g_BtlPlayerRecords[1].SP[3] = 9;
    BtlSetup_SideMembers(0);
    BtlSetup_SideMembers(1);
    EXPECT_EQ(g_BtlPlayerRecords[0].teamFlag, kSideSingle);
    EXPECT_EQ(g_BtlPlayerRecords[1].teamFlag, kSideTag);
    EXPECT_EQ(g_BtlPlayerRecords[1].SP[3], 0);
    g_BtlPlayerRecords[1].activeMember = 1;
    // Pool slots alternate between the sides, so side 1 owns slots 1 and 3, and its second member
    // is slot 3. The loops below get the side back as slot % 2.
    EXPECT_EQ(BtlSide_ActiveSlot(1), 3);
    // Makes the first member active again, which turns slot 3 into the waiting reserve for the
    // initialisation below.
    g_BtlPlayerRecords[1].activeMember = 0;

    // Slot 2 is left out because side 0 has a single member; the last check makes sure the
    // initialisation does not bring it into use.
    for (int32_t slot : {0, 1, 3}) {
        PLAYER_DATA& fighter = TestFighter(slot, uint8_t(slot % 2));
        // Far below the full 10000, so the life check proves a refill.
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
        // Bit 0x4 marks the waiting reserve: it must be set on slot 3 and clear on the fighters in
        // slots 0 and 1.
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
            // This maximum is what caps the carried meter: 25000 stored comes out as 20000, while
            // 5000 passes unchanged.
            gauge.maximum = 20000;
        }
        BtlRound_Init();
        EXPECT_EQ(g_BtlPlayerPool[0].hp, c.playerLife) << c.wins;
        EXPECT_EQ(g_BtlPlayerSpGauges[0].amount, c.playerMeter) << c.wins;
        // The CPU's meter grows with the win count: 0 at 3 wins, 10000 at 25 and the full 20000 at
        // 45.
        EXPECT_EQ(g_BtlPlayerSpGauges[1].amount, c.cpuMeter) << c.wins;
        // With no wins there is nothing to carry: the stored life goes in as 0, the fighter starts
        // at 10000, and that value is written back to the record.
        if (c.wins == 0) {
            EXPECT_EQ(record.carryLife, 10000);
        }
    }
}

TEST_F(RoundInit, ACapturedFighterComesBackAsItWas) {
    PLAYER_DATA& fighter = TestFighter(4, 1);
    fighter.isCpu = 1;
    fighter.charaNo = 3;
    fighter.colorNo = 2;
    fighter.controlType = 7;
    fighter.setupByte = 9;
    fighter.seType = 5;
    // Nearly no life left, so a capture that took the current life instead of the maximum would
    // show up as 1.
    fighter.hp = 1;
    BtlCharaInitParam captured;
    captured.CaptureFrom(fighter);
    EXPECT_EQ(captured.playerNo, fighter.playerNo);
    EXPECT_EQ(captured.side, 1);
    // The captured flag is the opposite of the fighter's isCpu, so a CPU fighter gives 0, and
    // applying it must turn that back into isCpu 1.
    EXPECT_EQ(captured.humanPlayer, 0);
    EXPECT_EQ(captured.life, fighter.GetLifeMax()) << "the maximum life, not what is left";
    // Applied to another pool slot, so the values checked below can come from the captured
    // parameters alone and not from the source fighter.
    captured.ApplyTo(g_BtlPlayerPool[5]);
    const PLAYER_DATA& copy = g_BtlPlayerPool[5];
    EXPECT_EQ(copy.charaNo, 3);
    EXPECT_EQ(copy.colorNo, 2);
    EXPECT_EQ(copy.controlType, 7);
    EXPECT_EQ(copy.setupByte, 9);
    EXPECT_EQ(copy.seType, 5);
    EXPECT_EQ(copy.isCpu, 1);
    EXPECT_EQ(copy.hp, fighter.GetLifeMax());
}

TEST_F(RoundInit, EveryRoundStartsTheFlowsCountersAndArcadeTrainingsClockOver) {
    struct Case {
        const char* name;
        int32_t subMode;
        int32_t timeKind;
        int32_t frames;  // the round timer's frames after the start
        int32_t baseSeconds;
    };
    const Case cases[] = {
        {"normal versus, time kind 1", kSubModeNormal, 1, 80 * 60 - 1, 0},
        {"time kind 7 has no limit", kSubModeNormal, 7, -1, 0},
        // Not the frames an earlier clock left (an empty clock ended the
        // first round at once): the play time left.
        {"arcade training's clock starts from the play time left", kSubModeArcadeTraining, 1, 90 * 60 + 59, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_BtlModeInfo.playKind = kPlayKindSingle;
        g_BtlModeInfo.subMode = c.subMode;
        g_BtlModeInfo.ruleWords[kRuleTimeKind] = c.timeKind;
        g_BtlModeInfo.frameCounter = g_BtlModeInfo.fightFrameCounter = g_BtlModeInfo.clockCounter = 50;
        // 90 * 60 + 59 is 5459 frames, one short of 91 seconds. Arcade training must take over all
        // 5459 frames, but its base seconds drop the part second and give 90.
        g_BtlPlayerRecords[0].entryTimer.remainFrames = 90 * 60 + 59;
        // A stale clock that none of the cases expects, so a timer left untouched fails in each of
        // them.
        g_BtlRoundTimer.framesLeft = 1234;
        g_BtlRoundTimer.extra = 0;
        TestFighter(0, 0);
        BtlRound_Init();
        EXPECT_EQ(g_BtlRoundTimer.framesLeft, c.frames);
        EXPECT_EQ(g_BtlRoundTimer.extra, c.baseSeconds);
        EXPECT_EQ(g_BtlModeInfo.frameCounter, 0);
        EXPECT_EQ(g_BtlModeInfo.fightFrameCounter, 0);
        EXPECT_EQ(g_BtlModeInfo.clockCounter, 0);
    }
}

TEST_F(RoundInit, TheLessonsSilenceTheKoCall) {
    for (int32_t playKind : {kPlayKindVersusCpu, kPlayKindTutorial, kPlayKindSkillTraining}) {
        g_BtlModeInfo.playKind = playKind;
        BtlRound_Init();
        // The flag is 0 for the versus fight and 1 for the tutorial and skill training, so the
        // initialisation has to decide it from the play kind.
        EXPECT_EQ(g_BtlAnnounceKo.suppress, playKind == kPlayKindVersusCpu ? 0 : 1) << playKind;
    }
}

TEST_F(RoundInit, ANewModeStartsTheBattlesGlobalsOver) {
    BTL_PLAYER_RECORD& record = g_BtlPlayerRecords[1];
    // The one field of this record expected to survive the reset. The character goes to -1, not 0,
    // because 0 is a valid character index.
    record.side = 1;
    record.chara = 4;
    record.sessionWins = 3;
    BtlSetup_Get().versusSession = 1;
    g_BtlModeInfo.frameCounter = 9;
    BtlBattle_ResetGlobals();
    EXPECT_EQ(record.side, 1) << "a side keeps its number";
    EXPECT_EQ(record.chara, -1);
    EXPECT_EQ(record.sessionWins, 0);
    EXPECT_EQ(BtlSetup_Get().versusSession, 0);
    EXPECT_EQ(g_BtlModeInfo.frameCounter, 0);
}

TEST_F(RoundInit, AMissingCommonEffectFileStillLetsTheBattleGoOn) {
    EXPECT_EQ(BtlEffect_LoadCommonData(), 1);
    EXPECT_EQ(g_BtlStandalonePlayer.inUse, 0);
}

}  // namespace
