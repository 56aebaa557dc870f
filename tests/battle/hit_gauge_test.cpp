// Meter from landed hits and guards reaches both fighters' SP gauge records
// once the hit install has put the records behind the fighters' gauge.
#include "battle/impact/hit_gauge.h"

#include <gtest/gtest.h>

#include "battle/impact/hit_install.h"
#include "battle/records/battle_info.h"
#include "battle/records/fighter_sp_gauges.h"
#include "battle_recorder.h"
#include "chara/hits/attack_data.h"
#include "chara/hits/combo_record.h"
#include "chara/hits/hit_detection.h"
#include "chara/hits/hit_information.h"
#include "chara/hits/hit_services.h"
#include "chara/objects/object_pools.h"
#include "chara/pattern_fixture.h"
#include "script/chara_status_data.h"

namespace {
using namespace battle_test;

// Feeds hits, guards and attack starts straight into the gauge code, without running a battle
// frame, and compares the gains with fixed numbers. Setup installs the hit services and a small
// rule table, then puts two fighters into the global pool, fighter 0 attacking and fighter 1
// defending. BtlHit_AddGauge writes both gains into the hit information and adds them to the SP
// gauge records, so the tests can check either place. The expected values depend on integer
// division at every step, so changing a rule number or the order of the percentages shifts them.
class HitGauge : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBattle();
        BtlHit_SetServices({});
        BtlHits_InstallServices();
        // The battle rules are global, so the whole record is copied here and put back in
        // TearDown.
        saved_ = g_BtlInfo;
        g_BtlInfo = BtlInfo_Construct();
        g_BtlInfo.defenceLimit = 78;
        g_BtlInfo.attackGuardPlus = 85;
        // The plain hit row gives the defender 300 * 78 / 100 = 234 through defenceLimit. The
        // guard row's 127 and 117 match 150 taken at 85 and at 78 percent, with the fraction
        // dropped.
        g_BtlInfo.plusCorrect.count = 3;
        g_BtlInfo.plusCorrect.entries[0] = {100, 100, 0};
        g_BtlInfo.plusCorrect.entries[1] = {80, 90, 0};
        g_BtlInfo.plusCorrect.entries[2] = {60, 80, 0};
        // Each entry pairs a limit with a percentage. A combo 400 frames long has passed 300 but
        // not 600, so it takes the 80 percent entry.
        g_BtlInfo.comboTime.count = 2;
        g_BtlInfo.comboTime.entries[0] = {300, 80, 0};
        g_BtlInfo.comboTime.entries[1] = {600, 50, 0};
        FreshFighters();
    }
    // Two fighters of sides 0 and 1 with empty gauges and no combo.
    static void FreshFighters() {
        for (int32_t i = 0; i < 2; ++i) {
            PLAYER_DATA& f = g_BtlPlayerPool[i];
            f.Reset(kObjectTypeFighter);
            f.inUse = 1;
            f.ownerPlayer = &f;
            f.side = uint8_t(i);
        }
        // Gains add up in the records, so gauges and combos must be emptied before every case for
        // the amounts to equal a single gain.
        BtlSpGauges_InitAll();
        BtlCombo_ResetAll();
    }
    void TearDown() override {
        for (int32_t i = 0; i < 2; ++i) g_BtlPlayerPool[i].Reset(kObjectTypeFighter);
        g_BtlInfo = saved_;
        BtlCombo_ResetAll();
        BtlSpGauges_InitAll();
        BtlHit_SetServices({});
        ResetBattle();
    }
    BtlInfo saved_;
};

TEST_F(HitGauge, HitsAndGuardsFillBothGauges) {
    struct Case {
        const char* what;
        bool guarded;
        int32_t base;
        uint32_t attackerOwnerFlags;
        int32_t comboRate, comboHits, comboFrames;
        int32_t attacker, defender;
    };
    // In the long combo row the attacker's 300 becomes 270 at 90 percent for combo rate 64, then
    // 216 at 80 percent for the 400 frames. The defender's 234 is scaled by the rate itself, 234 *
    // 64 / 100 = 149. With only one hit in the combo the attacker keeps its 300, but the defender
    // is still scaled.
    const Case cases[] = {
        {"hit", false, 1000, 0, 0, 0, 0, 300, 234},
        {"guard", true, 1000, 0, 0, 0, 0, 127, 117},
        {"hit without a base: fixed amount", false, 0, 0, 0, 0, 0, 111, 0},
        {"guard without a base: fixed amount", true, 0, 0, 0, 0, 0, 75, 0},
        {"a tag partner's hit gives nothing", false, 1000, kPlayerFlag_TagPartner, 0, 0, 0, 0, 0},
        {"deep in a long combo", false, 1000, 0, 64, 3, 400, 216, 149},
        {"a single hit of a combo keeps the rules", false, 1000, 0, 64, 1, 400, 300, 149},
    };
    for (const Case& c : cases) {
        FreshFighters();
        PLAYER_DATA& a = g_BtlPlayerPool[0];
        PLAYER_DATA& d = g_BtlPlayerPool[1];
        a.playerFlags = c.attackerOwnerFlags;
        // Rows with no combo hits leave the record as FreshFighters reset it, so no combo scaling
        // applies.
        if (c.comboHits) {
            BtlCombo_Record& combo = g_BtlComboRecords[0];
            combo.view.active = 1;
            combo.view.rate = c.comboRate;
            combo.ComboCount() = c.comboHits;
            combo.ComboTime() = c.comboFrames;
        }
        BtlHitInfo info;
        // The guarded flag also decides which field carries the base: guardValue for a guard,
        // gainBase for a hit.
        info.guarded = c.guarded ? 1 : 0;
        (c.guarded ? info.guardValue : info.gainBase) = c.base;
        EXPECT_EQ(BtlHit_AddGauge(info, a, d), c.attacker) << c.what;
        EXPECT_EQ(info.attackerGain, c.attacker) << c.what;
        EXPECT_EQ(info.defenderGain, c.defender) << c.what;
        EXPECT_EQ(g_BtlPlayerSpGauges[0].amount, c.attacker) << c.what;
        EXPECT_EQ(g_BtlPlayerSpGauges[1].amount, c.defender) << c.what;
    }
}

TEST_F(HitGauge, TheDefendersMoveRowWeighsItsGain) {
    PLAYER_DATA& a = g_BtlPlayerPool[0];
    PLAYER_DATA& d = g_BtlPlayerPool[1];
    d.statusRecord = std::make_unique<CharaStatusData>();
    // The row is found through the defender's mvAction, so its index must match the 3 set on the
    // move below.
    d.statusRecord->MvActionParam[3] = {{50, 0, 0, 0}, 1};  // half on hits, nothing on guards, no blend
    d.move.mvAction = 3;
    g_BtlComboRecords[0].view.active = 1;
    // A rate of 50 would halve the defender's gain if it were applied, so the expected 117 (500,
    // then 150, then 117) proves that the row without blend skips it.
    g_BtlComboRecords[0].view.rate = 50;
    BtlHitInfo hit;
    hit.gainBase = 1000;
    BtlHit_AddGauge(hit, a, d);
    EXPECT_EQ(hit.defenderGain, 1000 * 50 / 100 * 30 / 100 * 78 / 100);  // unblended: the combo scaling is left out
    BtlHitInfo guard;
    guard.guarded = 1;
    guard.guardValue = 1000;
    BtlHit_AddGauge(guard, a, d);
    EXPECT_EQ(guard.defenderGain, 0);
}

// A whiffed attack with the meter-on-start property still fills the gauge,
// once: the attacker's swing percentage of the attack's meter value.
TEST_F(HitGauge, AnAttackStartGivesMeterEvenWhenItWhiffs) {
    TestPatterns patterns;
    Kdx6Frame& frame = patterns.AddFrame(0, 100, Kdx6End_Stop);
    TestPatterns::AddBox(frame.attackBoxes, 0, {10, -80, 40, -60, 0});
    frame.at = std::make_unique<Kdx6AtRecord>();
    frame.at->flags1 = kAttackPropMeterOnStart;
    // The start bonus is 25 percent of this meter value, 400 * 25 / 100 = 100.
    frame.at->ca = 400;
    PLAYER_DATA& a = g_BtlPlayerPool[0];
    a.motionList = patterns.List();
    a.frameRecord = &frame;
    a.frameData = frame.as.get();
    a.statusRecord = std::make_unique<CharaStatusData>();
    a.statusRecord->Swing_ExgPlusVal = 25;
    a.remainingHits = 1;
    // One charge pays for one bonus. The first detection spends it, so the second call adds
    // nothing and the gauge stays at 100.
    a.meterCharges = 1;
    // The attacker is the only candidate in the list, so there is no opponent to hit and any meter
    // must come from the attack start.
    CHARA_DATA* nobody[1] = {&a};
    BtlHit_DetectMulti(a, nobody, 1);
    BtlHit_DetectMulti(a, nobody, 1);
    EXPECT_EQ(g_BtlPlayerSpGauges[0].amount, 100);
    EXPECT_EQ(a.meterCharges, 0);
}

}  // namespace
