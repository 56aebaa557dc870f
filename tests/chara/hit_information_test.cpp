/*
 * Checks what is worked out once a hit has landed: BtlHit_BuildInfo turns attacker, defender,
 * attack record and guard into a BtlHitInfo with vector, counter kind, hit stops and damage, and
 * BtlHit_SetHitStun turns such an info into stun values. The rules for hit stops, column numbers,
 * counter kinds and damage scaling are also tested on their own. The vector lookups read a global
 * table that the fixture installs before each test and frees afterwards, and one test swaps in
 * tables of its own. The mode test changes the global mode info and puts it back.
 */
#include "chara/hits/hit_information.h"

#include <gtest/gtest.h>

#include "chara/motion/vector_table.h"
#include "chara/state/battle_flow_state.h"
#include "hit_fixture.h"

namespace {

// Installs a small vector table with two hit stop levels and four sets, of which 0 and 2 stay
// cleared. The base fixture is set up first and torn down last, so the table lives inside its
// lifetime.
class HitInformationTest : public HitTest {
protected:
    void SetUp() override {
        HitTest::SetUp();
        auto table = std::make_unique<BtlVectorTable>();
        // An entry holds a name, the normal stop and the stop on a counter hit, where 0 means that
        // no counter value is listed. The count of 2 makes levels 0 and 1 the valid ones.
        table->hitStops.count = 2;
        table->hitStops.entries[0] = {"Light", 10, 0};
        table->hitStops.entries[1] = {"Heavy", 20, 33};
        // Set 1 counters into set 10003 (set 3); set 3 has one step of 16 frames.
        table->set.sets.resize(4, BtlVectorStatus_Cleared());
        table->set.sets[1].number = 1;
        // Numbers from 10000 up name a set by what is left after taking 10000 away, so 10003 leads
        // to set 3.
        table->set.sets[1].counterHitVector = 10003;
        // A defender whose owner carries bit 5 takes set 10002 (set 2) instead.
        table->set.sets[1].hitFlagCheck = 5;
        table->set.sets[1].hitFlagVector = 10002;
        table->set.sets[1].steps.push_back(BtlVectorStep{});
        table->set.sets[1].steps[0].vectorTime = 12;
        table->set.sets[3].number = 3;
        table->set.sets[3].steps.push_back(BtlVectorStep{});
        table->set.sets[3].steps[0].vectorTime = 16;
        // The global table takes ownership, so the local pointer is empty from here on and tests
        // change the table by installing another one.
        BtlVectorTable_SetCurrent(std::move(table));
    }
    void TearDown() override {
        BtlVector_FreeTable();
        HitTest::TearDown();
    }
};

TEST_F(HitInformationTest, HitStopsOfBothSides) {
    struct Case {
        int32_t level;
        bool counter;
        int32_t attacker, defender;
    };
    // A counter hit lengthens only the attacker's stop. Level 0 lists no counter value, so 10
    // becomes 10 * 130 / 100 = 13, while level 1 uses its listed 33 and the defender stays at 20.
    const Case cases[] = {
        {0, false, 10, 10},
        {0, true, 13, 10},  // no counter value listed: 30 % longer
        {1, true, 33, 20},  // the listed counter value
        {2, false, 0, 0},   // outside the list
    };
    for (const Case& c : cases) {
        BtlHitInfo info;
        BtlHit_HitStops(c.level, c.counter, info);
        EXPECT_EQ(info.hitStopAttacker, c.attacker) << c.level << c.counter;
        EXPECT_EQ(info.hitStopDefender, c.defender) << c.level << c.counter;
    }
}

TEST_F(HitInformationTest, SmallRules) {
    EXPECT_EQ(BtlHit_ColumnVector(10003), 3);
    EXPECT_EQ(BtlHit_ColumnVector(9999), 9999);
    // The defender's setting and the resulting kind are swapped, 1 giving 2 and 2 giving 1, and a
    // value such as 7 counts as no counter. The build test below relies on this when setting 1 is
    // expected as counter 2.
    EXPECT_EQ(BtlHit_GetCounterKind(1), 2);
    EXPECT_EQ(BtlHit_GetCounterKind(2), 1);
    EXPECT_EQ(BtlHit_GetCounterKind(7), 0);
}

// The practice modes let a hit land only on the side's active fighter (pool
// slot 0 of side 0 here); the other modes on any fighter.
TEST_F(HitInformationTest, PracticeModesAllowHitsOnlyOnTheActiveFighter) {
    struct Case {
        const char* what;
        int32_t playKind, subMode;
        bool onPartner;  // the defender is a second fighter of the side, not the active one
        int32_t allowed;
    };
    const Case cases[] = {
        {"arcade, active fighter", kPlayKindSingle, kSubModeNormal, false, 1},
        {"arcade, partner", kPlayKindSingle, kSubModeNormal, true, 1},
        {"versus, partner", kPlayKindVersusPlayers, kSubModeNormal, true, 1},
        {"training, active fighter", kPlayKindTraining, kSubModeNormal, false, 1},
        {"training, partner", kPlayKindTraining, kSubModeNormal, true, 0},
        {"arcade training, partner", kPlayKindSingle, kSubModeArcadeTraining, true, 0},
        {"tutorial, partner", kPlayKindTutorial, kSubModeNormal, true, 0},
        {"skill training, partner", kPlayKindSkillTraining, kSubModeNormal, true, 0},
        {"skill training, active fighter", kPlayKindSkillTraining, kSubModeNormal, false, 1},
    };
    // The mode info is global and outlives the test, so it is saved here and restored after the
    // loop.
    const BtlModeInfo saved = g_BtlModeInfo;
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        PLAYER_DATA& a = Fighter(1, 1, 0);
        // Slot 1 belongs to the attacker, so the partner takes slot 2 on side 0, whose active
        // fighter is slot 0.
        PLAYER_DATA& d = Fighter(c.onPartner ? 2 : 0, 0, 30);
        const Kdx6AtRecord& attack = Attack(a, {0, -80, 40, -40, 0});
        BtlHitInfo info;
        BtlHit_BuildInfo(info, a, d, attack, false);
        // A plain expectation keeps the loop running after a mismatch. An assertion would return
        // at once and skip the restore below.
        EXPECT_EQ(info.allowed, c.allowed) << c.what;
    }
    g_BtlModeInfo = saved;
}

// One attack, built and landed in different ways: the vector, the counter
// hit, both hit stops and the meter bases.
TEST_F(HitInformationTest, BuildsTheRecordOfALandedHit) {
    struct Case {
        const char* what;
        bool guarded;
        uint8_t counterSetting;  // the defender's
        uint32_t attributes;
        int32_t override_, hitCount;
        int32_t vector, counter, stopAttacker, stopDefender;
    };
    // The counter row goes from setting 1 to kind 2 and from set 1 by way of 10003 to vector 3,
    // with stops of 33 and 20. A guard takes vector 2 and drops the counter. The override of 7
    // replaces both stops, but with the first-hit attribute it applies only while the hit count is
    // 1.
    const Case cases[] = {
        {"plain hit", false, 0, 0, 0, 1, 1, 0, 20, 20},
        {"counter hit takes the counter column", false, 1, 0, 0, 1, 3, 2, 33, 20},
        {"counter vector blocked", false, 1, kAttackAttrNoCounterVector, 0, 1, 1, 2, 33, 20},
        {"guard: guard column, no counter", true, 1, 0, 0, 1, 2, 0, 20, 20},
        {"override", false, 0, 0, 7, 2, 1, 0, 7, 7},
        {"first-hit override, later hit", false, 0, kAttackAttrFirstHitStop, 7, 2, 1, 0, 20, 20},
        {"first-hit override, first hit", false, 0, kAttackAttrFirstHitStop, 7, 1, 1, 0, 7, 7},
        {"attacker stops alone", false, 0, kAttackAttrAttackerStopOnly, 0, 1, 1, 0, 20, 0},
        {"defender by the second level", false, 0, kAttackAttrSecondStopLevel, 0, 1, 1, 0, 20, 10},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 30);
        Kdx6AtRecord& attack = Attack(a, {0, -80, 40, -40, 0});
        // Level 1 is the heavy entry with 20 and 33. The second level in sh is the light entry
        // with 10, which the defender gets only under kAttackAttrSecondStopLevel.
        attack.hs = 1;
        attack.sh = 0;
        attack.hh = uint8_t(c.override_);
        attack.flags1 = c.attributes;
        attack.at = 500;
        attack.gn = 0;
        // The first entry is the vector of a plain hit and the third that of a guarded one.
        attack.vectors[0] = {1, 0, 2, 0};
        a.hitCount = int16_t(c.hitCount);
        d.counterHit = c.counterSetting;
        BtlHitInfo info;
        BtlHit_BuildInfo(info, a, d, attack, c.guarded);
        EXPECT_EQ(info.vector, c.vector) << c.what;
        EXPECT_EQ(info.counter, c.counter) << c.what;
        EXPECT_EQ(info.hitStopAttacker, c.stopAttacker) << c.what;
        EXPECT_EQ(info.hitStopDefender, c.stopDefender) << c.what;
        EXPECT_EQ(info.firstHit, c.hitCount == 1 ? 1 : 0) << c.what;
        // With gn at 0, a guarded hit takes its guard value from the attack's damage of 500. An
        // unguarded hit carries the same 500 as the meter base.
        EXPECT_EQ(c.guarded ? info.guardValue : info.gainBase, 500) << c.what;  // the damage, without a guard value
    }
}

// A set that checks a character-specific bit hands a defender whose owner
// carries it the set's alternative vector.
TEST_F(HitInformationTest, AlternativeVectorForMarkedDefenders) {
    struct Case {
        const char* what;
        uint32_t ownerBits;
        uint8_t counterSetting;
        int32_t vector;
    };
    // Set 1 checks bit 5, and 10002 then leads to set 2. On a counter hit the vector has already
    // moved to set 3, which has no check of its own, so the bit no longer matters and 3 stays.
    const Case cases[] = {
        {"bit not carried", 0, 0, 1},
        {"bit carried: 10002 names set 2", 1u << 5, 0, 2},
        {"another bit", 1u << 4, 0, 1},
        {"counter column first, which checks nothing", 1u << 5, 1, 3},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 30);
        Kdx6AtRecord& attack = Attack(a, {0, -80, 40, -40, 0});
        attack.vectors[0] = {1, 0, 2, 0};
        d.vecHitFlags = c.ownerBits;
        d.counterHit = c.counterSetting;
        BtlHitInfo info;
        BtlHit_BuildInfo(info, a, d, attack, false);
        EXPECT_EQ(info.vector, c.vector) << c.what;
    }
}

// A vector whose reaction names a motion the attacker lacks is none; one
// that names a motion it has, or gives a number, plays.
TEST_F(HitInformationTest, AVectorNamingAMotionTheAttackerLacksIsNone) {
    struct Case {
        const char* what;
        int32_t number;
        const char* name;
        int32_t vector;
    };
    // The name counts only while the number is 0, so 4 plays even beside a name the attacker
    // lacks. With number 0 and no name there is nothing to look up, and the vector also stays.
    const Case cases[] = {
        {"named motion the attacker has", 0, "Throw_Fall", 3},
        {"named motion it lacks", 0, "Throw_Spin", -1},
        {"a number", 4, "Throw_Spin", 3},
        {"neither", 0, "", 3},
    };
    for (const Case& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        patterns_.AddFrame(0, 5);
        // Named frames go into the store before the fighters are built, because Fighter hands the
        // store's motion list to the attacker.
        patterns_.AddFrame(1, 5, Kdx6End_NextFrame, 0, "Throw_Fall");
        auto table = std::make_unique<BtlVectorTable>();
        table->set.sets.resize(4, BtlVectorStatus_Cleared());
        table->set.sets[3].number = 3;
        table->set.sets[3].steps.push_back(BtlVectorStep{});
        table->set.sets[3].steps[0].hitPatternNumber = c.number;
        table->set.sets[3].steps[0].hitPatternName = c.name;
        // Replaces the fixture's table for this case, and TearDown frees whichever table is
        // current at the end.
        BtlVectorTable_SetCurrent(std::move(table));
        PLAYER_DATA& a = Fighter(0, 0, 0);
        PLAYER_DATA& d = Fighter(1, 1, 30);
        Kdx6AtRecord& attack = Attack(a, {0, -80, 40, -40, 0});
        attack.vectors[0] = {3, 0, 3, 0};
        BtlHitInfo info;
        BtlHit_BuildInfo(info, a, d, attack, false);
        EXPECT_EQ(info.vector, c.vector) << c.what;
    }
}

TEST_F(HitInformationTest, HitStunLengths) {
    struct Case {
        const char* what;
        int32_t vector, stun, counter, percent;
        uint32_t attributes;
        int32_t frames;
        uint8_t applyStun, applyVector, marker, knockDown;
    };
    // A stun of 0 takes the 12 frames of set 1's first step. The counter hit gives 20 * 180 / 100
    // = 36, and a combo percentage of 50 then halves that to 18. A stun of -1 keeps the vector's
    // time and clears applyStun, while -5 leaves applyStun set but clears the marker.
    const Case cases[] = {
        {"the attack's own stun", 1, 20, 0, 100, 0, 20, 1, 1, 1, 1},
        {"none: the vector's first step", 1, 0, 0, 100, 0, 12, 1, 1, 1, 1},
        {"counter hit: 80 % longer", 1, 20, 2, 100, 0, 36, 1, 1, 1, 1},
        {"a combo's stun percentage", 1, 20, 2, 50, 0, 18, 1, 1, 1, 1},
        {"no knock-down, no stun, no vector", 1, 20, 0, 100,
         kAttackAttrNoKnockDown | kAttackAttrNoStun | kAttackAttrNoVector, 20, 0, 0, 1, 0},
        {"-1 keeps the vector's time", 1, -1, 0, 100, 0, -1, 0, 1, 1, 1},
        {"other negatives: no stun length", 1, -5, 0, 100, 0, -5, 1, 1, 0, 1},
        {"marker cleared by the attribute", 1, 20, 0, 100, kAttackAttrNoStunMarker, 20, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        Kdx6AtRecord attack;
        attack.ab = int16_t(c.stun);
        attack.flags1 = c.attributes;
        BtlHitInfo info;
        // The info is filled by hand with just the fields the stun needs, and it points at the
        // attack of this iteration, which has to outlive the call.
        info.attack = &attack;
        info.vector = c.vector;
        info.counter = c.counter;
        info.stunPercent = c.percent;
        BtlHitStun stun;
        ASSERT_TRUE(BtlHit_SetHitStun(info, stun)) << c.what;
        EXPECT_EQ(stun.frames, c.frames) << c.what;
        EXPECT_EQ(stun.applyStun, c.applyStun) << c.what;
        EXPECT_EQ(stun.applyVector, c.applyVector) << c.what;
        EXPECT_EQ(stun.marker, c.marker) << c.what;
        EXPECT_EQ(stun.knockDown, c.knockDown) << c.what;
    }
    BtlHitInfo none;
    BtlHitStun untouched;
    // A marker value: a default-built info has to be refused without writing to the output, so 99
    // must still be there afterwards.
    untouched.frames = 99;
    EXPECT_FALSE(BtlHit_SetHitStun(none, untouched));
    EXPECT_EQ(untouched.frames, 99);
}

// Damage scaling: the attacker's rate (its status record's when none is
// given) takes the damage down, then each side's life level (quarters of
// its maximum, 0 to 3) moves it back towards the base by that level's
// percentage. Life 10000 in four parts of 2500.
TEST_F(HitInformationTest, ScalesDamageByRateAndBothLifeLevels) {
    struct Case {
        const char* what;
        int32_t base, rate, attackRate;
        int32_t defenderLife, attackerLife;
        int32_t defenderPct[4], attackerPct[4];
        int32_t expected;
    };
    // A full rate leaves no gap to the base, so the percentages change nothing. Life 10000 holds
    // four quarters, yet the level stops at 3, and 5000 and 2500 give levels 2 and 1. The row
    // below 0 is 500 + 40 % of 500 = 700. In the last row 30000 * 100000 is 3000000000, more than
    // a signed 32-bit value holds, while the result after the division by 100 fits again.
    const Case cases[] = {
        {"full rate changes nothing", 1000, 0, 100, 10000, 10000, {0, 5, 10, 15}, {0, 5, 10, 15}, 1000},
        {"the status rate when none is given", 1000, 0, 80, 0, 0, {}, {}, 800},
        {"a given rate wins over the status one", 1000, 50, 80, 0, 0, {}, {}, 500},
        // e = 500; defender level 3: +50 % of 500 = 750; attacker level 0: +20 % of 250 = 800
        {"both levels pull back towards the base", 1000, 50, 100, 10000, 0, {0, 0, 0, 50}, {20, 0, 0, 0}, 800},
        // e = 500; defender level 2: +20 % of 500 = 600; attacker level 1: +10 % of 400 = 640
        {"a level per quarter", 1000, 50, 100, 5000, 2500, {0, 10, 20, 30}, {0, 10, 20, 30}, 640},
        {"life below 0 is level 0", 1000, 50, 100, -300, -1, {40, 0, 0, 0}, {0, 0, 0, 0}, 700},
        {"negative damage stays 0", -100, 0, 100, 0, 0, {}, {}, 0},
        {"a product beyond 32 bits does not wrap", 30000, 100000, 100, 0, 0, {}, {}, 30000000},
    };
    for (const Case& c : cases) {
        ResetAll();
        PLAYER_DATA& a = TestFighter(0, 0);
        PLAYER_DATA& d = TestFighter(1, 1);
        // These fighters have no frames, since scaling reads only life and status. Both need a
        // record, because the defender's percentages come from VS_DefVal_HP and the attacker's
        // from VS_AtkVal_HP.
        for (PLAYER_DATA* f : {&a, &d}) {
            f->statusRecord = std::make_unique<CharaStatusData>();
            std::fill(std::begin(f->statusRecord->HpDivValue), std::end(f->statusRecord->HpDivValue), 2500);
        }
        a.statusRecord->AttackRate = c.attackRate;
        std::copy(std::begin(c.defenderPct), std::end(c.defenderPct), d.statusRecord->VS_DefVal_HP);
        std::copy(std::begin(c.attackerPct), std::end(c.attackerPct), a.statusRecord->VS_AtkVal_HP);
        d.hp = c.defenderLife;
        a.hp = c.attackerLife;
        // The defender comes first here, unlike in BtlHit_BuildInfo, where the attacker does.
        EXPECT_EQ(BtlHit_ScaleDamage(d, a, c.base, c.rate), c.expected) << c.what;
    }
}

// Fighters without status records, or with a maximum life too small to
// have quarters: the rate falls back to 100 % and the level to full life.
TEST_F(HitInformationTest, ScalingWithoutQuartersOrStatus) {
    PLAYER_DATA& a = TestFighter(0, 0);
    PLAYER_DATA& d = TestFighter(1, 1);
    EXPECT_EQ(BtlHit_ScaleDamage(d, a, 700, 0), 700);
    d.statusRecord = std::make_unique<CharaStatusData>();
    std::fill(std::begin(d.statusRecord->HpDivValue), std::end(d.statusRecord->HpDivValue), 0);
    // A maximum life of 3 gives a quarter of 3 / 4 = 0 in whole numbers, which cannot divide the
    // life into levels. The level is then 3, so the 50 in the last entry applies.
    d.statusRecord->HpDivValue[0] = 3;
    const int32_t pct[4] = {0, 0, 0, 50};
    std::copy(std::begin(pct), std::end(pct), d.statusRecord->VS_DefVal_HP);
    d.hp = 3;
    EXPECT_EQ(BtlHit_ScaleDamage(d, a, 1000, 40), 700);  // 400 + 50 % of 600
}

// The record's damage is the attack's damage scaled as above, before the
// damage formula.
TEST_F(HitInformationTest, TheRecordCarriesTheScaledDamage) {
    patterns_ = TestPatterns();
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& d = Fighter(1, 1, 30);
    a.statusRecord = std::make_unique<CharaStatusData>();
    a.statusRecord->AttackRate = 90;
    // With these percentages at 0 and no status record on the defender, the rate alone decides:
    // 1000 * 90 / 100 = 900. The meter base keeps the unscaled 1000.
    std::fill(std::begin(a.statusRecord->VS_AtkVal_HP), std::end(a.statusRecord->VS_AtkVal_HP), 0);
    Kdx6AtRecord& attack = Attack(a, {0, -80, 40, -40, 0});
    attack.at = 1000;
    BtlHitInfo info;
    BtlHit_BuildInfo(info, a, d, attack, false);
    EXPECT_EQ(info.damage, 900);
    EXPECT_EQ(info.gainBase, 1000);
}

}  // namespace
