// The attack impact: record order, the guard decision, the hit point, hit
// marks from the common effect data, the clash and the score of a hit.
#include "battle/impact/attack_impact.h"

#include <gtest/gtest.h>

#include "battle/hud/battle_notice.h"
#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_portrait.h"
#include "battle/impact/hit_marks.h"
#include "battle/impact/impact_guard.h"
#include "battle/impact/score.h"
#include "battle/records/battle_rule.h"
#include "battle/records/player_record.h"
#include "chara/effects/effect_create.h"
#include "chara/effects/effect_manager.h"
#include "chara/hits/combo_record.h"
#include "chara/hit_fixture.h"
#include "chara/hits/hit_detection.h"
#include "chara/motion/vector_table.h"
#include "chara/natives/move_table_services.h"
#include "chara/objects/update_list.h"
#include "chara/state/battle_flow_state.h"
#include "script/chara_status_data.h"

namespace {

// The tests place fighters in the global player pool, append a contact record to the defender and
// run the whole impact step or one part of it, then read life, hit position, live effects and HUD
// labels. The fixture installs a table of hit-mark names and four common motions carrying matching
// names. These values are the motions' numbers, so a mark is recognised by the motion its effect
// plays. The pool, effect list, mode info and current table are all shared, so tests that loop
// over rows clear what the row before left. Scoring is tested at the end, partly without fighters.
enum CommonMotion : int32_t {
    kMotionPunch = 0,
    kMotionGuard = 1,
    kMotionSousai = 2,
    kMotionCounter = 3,
};

class AttackImpactTest : public HitTest {
protected:
    void SetUp() override {
        HitTest::SetUp();
        // Connects the objects' take-back hook to the effect list, whose count and entries the
        // tests read.
        g_BtlObjectServices.effectTakeBack = BtlEffectList_Remove;
        BtlObj_ResetAll();
        BtlCharaUpdateList_Reset();
        // The order must follow CommonMotion, because the index in this array becomes the motion
        // number.
        const char* names[] = {"Eff_Hit_PunchA", "Eff_Hit_Guard", "Eff_Sousai", "Eff_Hit_Counter"};
        for (int32_t i = 0; i < 4; ++i) common_.AddFrame(i, 10, Kdx6End_NextFrame, 0, names[i]);
        // Marks look up their names in this list. Without it nothing spawns, as the end of the
        // marks test shows.
        g_BtlStandalonePlayer.motionList = common_.List();
        auto table = std::make_unique<BtlVectorTable>();
        BtlHitMarkEntry punch;
        punch.word = "Eff_Hit_PunchA";
        // The second entry has no word on purpose: the marks test uses index 1 to show that such
        // an entry spawns nothing.
        table->hitMarks.list = {punch, BtlHitMarkEntry{}};
        table->hitMarks.guard.word = "Eff_Hit_Guard";
        table->hitMarks.guardEx.word = "Eff_Hit_GuardEx";  // not in the common data
        table->hitMarks.counterHit.word = "Eff_Hit_Counter";
        // Ownership moves to the global table slot, which TearDown frees. A test that installs its
        // own table replaces these mark names as well.
        BtlVectorTable_SetCurrent(std::move(table));
    }
    void TearDown() override {
        BtlVector_FreeTable();
        BtlObj_ResetAll();
        g_BtlModeInfo = BtlModeInfo{};
        HitTest::TearDown();
    }

    // The defender at 0 facing right holding `direction`, free to guard.
    PLAYER_DATA& Defender(uint8_t direction, bool left = false) {
        PLAYER_DATA& d = Fighter(0, 0, 0, left);
        // The direction sits in the top byte of the key word, so 4 becomes 0x04000000.
        d.keyState.current = uint32_t(direction) << 24;
        // Despite the name, a value of 1 leaves the fighter able to guard: the guarding rows below
        // all run with it set.
        d.guardLock = 1;
        d.hp = 10000;
        return d;
    }
    // An attacker of side 1 at x with an attack of the conditions and flags.
    PLAYER_DATA& Attacker(int32_t index, int32_t x, uint32_t conditions, uint8_t flags = 0) {
        PLAYER_DATA& a = Fighter(index, 1, x, true);
        Attack(a, {-10, -80, 10, -60, 0}, conditions, flags).at = 100;
        return a;
    }
    // The default contact lies at x 100 to 200, away from fighters standing at 0 and 50, so a hit
    // point inside it must come from the record and not from a fighter's position. A failed
    // assertion leaves only this helper; the test itself runs on.
    static void Record(PLAYER_DATA& d, PLAYER_DATA& a, ContactRect rect = {100, -60, 200, -40}) {
        ASSERT_TRUE(BtlHitRecord_Append(d, a, rect));
    }
    // The live effects playing a common motion.
    static int32_t Playing(int32_t motion) {
        int32_t count = 0;
        for (int32_t i = 0; i < g_BtlEffectList.count; ++i) {
            const PL_EFFECT* e = g_BtlEffectList.entries[i];
            if (e && e->IsLive() && e->anim.action == motion) ++count;
        }
        return count;
    }

    TestPatterns common_;
};

// Flagged records come first, but this is not a stable sort. Flags 0, 0, 1 give slots 3, 2, 1 and
// not 3, 1, 2, as if the flagged record had changed places with the first plain one. Flags 0, 1, 1
// give 2, 3, 1 in the same way.
TEST_F(AttackImpactTest, RecordsWithAttackFlagsGoFirst) {
    const struct {
        std::vector<uint8_t> flags;
        std::vector<int32_t> order;  // attacker pool slots after ordering
    } cases[] = {
        {{0, 1}, {2, 1}},
        {{0, 0, 1}, {3, 2, 1}},
        {{1, 0, 1}, {1, 3, 2}},
        {{0, 1, 1}, {2, 3, 1}},
        {{1, 1, 0}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& d = Defender(5);
        // Attackers fill the slots from 1 up in row order, so the expected slots can be read
        // directly against the flags.
        for (size_t i = 0; i < c.flags.size(); ++i) Record(d, Attacker(int32_t(i + 1), 50, 0x1, c.flags[i]));
        BtlImpact_OrderRecords(d);
        for (size_t i = 0; i < c.order.size(); ++i)
            EXPECT_EQ(d.contacts[i].object, &g_BtlPlayerPool[size_t(c.order[i])]) << i;
    }
}

// The strict rows differ by single bits. 0x80011 is 0x11 with 0x80000 added and defeats the guard,
// while 0x200011 adds 0x200000 instead and is still guarded.
TEST_F(AttackImpactTest, GuardDecisionWithStrictGuard) {
    const struct {
        const char* what;
        uint8_t direction;
        uint8_t strict;
        uint32_t conditions;
        int32_t result;
    } cases[] = {
        {"back guards a high attack", 4, 0, 0x1, kImpactGuardedByInput},
        {"back does not guard a low one", 4, 0, 0x4, kImpactNotGuarded},
        {"down-back guards it", 1, 0, 0x4, kImpactGuardedByInput},
        {"neutral guards nothing", 5, 0, 0x1, kImpactNotGuarded},
        {"strict guard takes the extra bit", 4, 1, 0x10, kImpactGuardedByInput},
        {"an attack may cancel it", 4, 1, 0x80011, kImpactNotGuarded},
        {"the cancel bit of another kind", 4, 1, 0x200011, kImpactGuardedByInput},
        {"an attack without conditions", 4, 0, kHitConditionsNone, kImpactNotGuarded},
    };
    for (const auto& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& d = Defender(c.direction);
        d.guardSp = c.strict;
        Record(d, Attacker(1, 50, c.conditions));
        const BtlGuardOutcome outcome = BtlImpact_DecideGuard(d);
        EXPECT_EQ(outcome.result, c.result) << c.what;
        // The outcome reports the defender's strict setting whatever the decision: it is also set
        // in the row where the attack cancels the guard.
        EXPECT_EQ(outcome.strict, c.strict != 0) << c.what;
    }
}

// With the contact from 100 to 200, a guarding defender facing right puts the point at 200 and one
// facing left at 100. An unguarded hit may land anywhere from 100 up to but not including 200, so
// only a range is checked.
TEST_F(AttackImpactTest, TheHitPointOfAGuardLiesOnTheEdgeTheDefenderFaces) {
    for (const bool left : {false, true}) {
        for (const bool guards : {false, true}) {
            ResetAll();
            patterns_ = TestPatterns();
            BtlObj_ResetAll();
            PLAYER_DATA& d = Defender(guards ? 4 : 5, left);
            PLAYER_DATA& a = Attacker(1, 50, 0x1);
            Record(d, a);
            BtlImpact_Process(d);
            if (guards) {
                EXPECT_EQ(a.hitPosX, left ? 100 : 200) << left;
                // An eighth of the attack's 100 damage is about 12, well inside the 20 allowed
                // here. The unguarded branch asks for a loss of at least 50.
                EXPECT_GE(d.hp, 9980) << "a guard lets only chip damage through";
                EXPECT_EQ(Playing(kMotionGuard), 1);
            } else {
                EXPECT_GE(a.hitPosX, 100);
                EXPECT_LT(a.hitPosX, 200);
                EXPECT_LE(d.hp, 9950);
                EXPECT_EQ(Playing(kMotionPunch), 1);
            }
            EXPECT_GE(a.hitPosY, -60);
            EXPECT_LT(a.hitPosY, -40);
        }
    }
}

// The life one record takes at the normal damage level: a hit its damage, a
// guarded hit the damage formula's chip (an eighth); in the practice modes a
// hit on a fighter that is not its side's active one does not land at all.
TEST_F(AttackImpactTest, LifeTakenByAHitAChipAndAHitThatMayNotLand) {
    // An attack of 800 makes the chip a round number: 800 / 8 = 100. The two partner rows in
    // training lose nothing whether or not the partner guards, while the same hit in the other
    // mode takes the full 800.
    const struct {
        const char* what;
        int32_t playKind;
        int32_t slot;  // the defender's pool slot on side 0; slot 0 is the side's active fighter
        uint8_t direction;
        int32_t lost;
    } cases[] = {
        {"hit", kPlayKindSingle, 0, 5, 800},
        {"guarded: an eighth", kPlayKindSingle, 0, 4, 100},
        {"training, active fighter guards", kPlayKindTraining, 0, 4, 100},
        {"training, hit on a partner", kPlayKindTraining, 2, 5, 0},
        {"training, guard by a partner", kPlayKindTraining, 2, 4, 0},
        {"arcade, hit on a partner", kPlayKindSingle, 2, 5, 800},
    };
    for (const auto& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        BtlObj_ResetAll();
        // The mode info is global and a row sets only two of its fields, so it is cleared first to
        // drop the play kind of the row before.
        g_BtlModeInfo = BtlModeInfo{};
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.ruleWords[kRuleDamageLevel] = 2;
        // Built by hand because the Defender helper puts its fighter in slot 0, and the partner
        // rows need slot 2.
        PLAYER_DATA& d = Fighter(c.slot, 0, 0);
        d.keyState.current = uint32_t(c.direction) << 24;
        d.guardLock = 1;
        d.hp = 10000;
        PLAYER_DATA& a = Fighter(1, 1, 50, true);
        Attack(a, {-10, -80, 10, -60, 0}, 0x1).at = 800;
        Record(d, a);
        BtlImpact_Process(d);
        EXPECT_EQ(10000 - d.hp, c.lost) << c.what;
    }
}

// The shake is the hit stop with a floor of 6, so 12 stays 12 and 3 becomes 6. A single-target
// attack gives 10 even though its hit stop is 12.
TEST_F(AttackImpactTest, AHitShakesTheStruckSidesPortrait) {
    const struct {
        const char* what;
        int32_t stop;    // the hit stop of the attack's level
        uint8_t flags;   // the attack flag byte
        uint8_t direction;
        int32_t shake;
    } cases[] = {
        {"a hit shakes for its hit stop", 12, 0, 5, 12},
        {"never less than 6 frames", 3, 0, 5, 6},
        {"a single-target hit for 10", 12, kAttackSingleTarget, 5, 10},
        {"a guard does not shake", 12, 0, 4, 0},
    };
    for (const auto& c : cases) {
        ResetAll();
        patterns_ = TestPatterns();
        BtlObj_ResetAll();
        auto table = std::make_unique<BtlVectorTable>();
        // One entry is enough, as the attack is left at its default level. Each row installs a new
        // table because the stop differs.
        table->hitStops.count = 1;
        table->hitStops.entries[0].value = c.stop;
        BtlVectorTable_SetCurrent(std::move(table));
        // The cockpit must exist before the impact runs, since the shake is written to its
        // portraits. It is deleted at the end of each row, which also leaves none for the last
        // part of the test.
        CBattleCockpit* cockpit = BtlCockpit_Create(kCockpitNormal);
        ASSERT_NE(cockpit, nullptr);
        PLAYER_DATA& d = Defender(c.direction);
        Record(d, Attacker(1, 50, 0x1, c.flags));
        BtlImpact_Process(d);
        EXPECT_EQ(cockpit->portrait[0]->shake, c.shake) << c.what;
        // Index 1 is the attacker's side, which must stay still.
        EXPECT_EQ(cockpit->portrait[1]->shake, 0) << c.what;
        BtlCockpit_Delete();
    }
    // Without a cockpit a hit still lands.
    ResetAll();
    patterns_ = TestPatterns();
    PLAYER_DATA& d = Defender(5);
    Record(d, Attacker(1, 50, 0x1));
    BtlImpact_Process(d);
    EXPECT_LT(d.hp, 10000);
}

TEST_F(AttackImpactTest, MarksComeFromTheCommonDataByName) {
    PLAYER_DATA& d = Defender(5);
    PLAYER_DATA& a = Attacker(1, 50, 0x1);
    const struct {
        int32_t kind, index, motion;
    } cases[] = {
        {kHitMarkList, 0, kMotionPunch},
        {kHitMarkList, 1, -1},   // an entry without a word
        {kHitMarkList, 7, -1},   // outside the list
        {kHitMarkGuard, 0, kMotionGuard},
        {kHitMarkGuardEx, 0, -1},  // a name the common data lacks
    };
    for (const auto& c : cases) {
        // Clears the effects of the row before, so the count below is this row's own: 1 for a mark
        // that was found and 0 otherwise.
        BtlObj_ResetAll();
        BtlHitMark_Spawn(d, a, c.kind, c.index, 3200, -6400);
        ASSERT_EQ(g_BtlEffectList.count, c.motion < 0 ? 0 : 1) << c.kind << " " << c.index;
        if (c.motion < 0) continue;
        const PL_EFFECT& mark = *g_BtlEffectList.entries[0];
        EXPECT_EQ(mark.anim.action, c.motion);
        EXPECT_EQ(mark.objectType, kEffTypeCommon);
        // An effect keeps its place as an origin plus an offset, and only their sum has to equal
        // the requested point.
        EXPECT_EQ(mark.originX + mark.posX, 3200);
        EXPECT_EQ(mark.originY + mark.posY, -6400);
    }
    // The defender's own guard mark, and a limited mark that turns into its
    // wordex once enough of it live.
    BtlObj_ResetAll();
    d.statusRecord = std::make_unique<CharaStatusData>();
    // The name in the defender's own status record wins over the table's guard word, so the
    // Eff_Sousai motion plays instead of the guard motion.
    d.statusRecord->GuardEffName = "Eff_Sousai";
    BtlHitMark_Spawn(d, a, kHitMarkGuard, 0, 0, 0);
    EXPECT_EQ(Playing(kMotionSousai), 1);
    BtlHitMarkEntry limited;
    limited.word = "Eff_Hit_PunchA";
    // With a limit of 2 the first two spawns play the punch mark. The third finds two of them live
    // and plays wordEx, giving two punch marks and one counter mark.
    limited.limit = 2;
    limited.wordEx = "Eff_Hit_Counter";
    for (int32_t i = 0; i < 3; ++i) BtlHitMark_SpawnEntry(a, limited, 0, 0);
    EXPECT_EQ(Playing(kMotionPunch), 2);
    EXPECT_EQ(Playing(kMotionCounter), 1);
    // Without common data nothing spawns.
    BtlObj_ResetAll();
    g_BtlStandalonePlayer.motionList = nullptr;
    BtlHitMark_Spawn(d, a, kHitMarkList, 0, 0, 0);
    EXPECT_EQ(g_BtlEffectList.count, 0);
}

// A counter hit found by the impact spawns the counter mark and starts the
// counter label on the attacker's side of the HUD; a plain hit and a guard
// start none.
TEST_F(AttackImpactTest, ACounterHitStartsTheCounterNoticeOnTheAttackersSide) {
    // The labels column serves for the effect count and for the label alike, as both must appear
    // together or not at all. The guarded row keeps the counter setting on, which shows that the
    // guard is what stops them.
    const struct {
        const char* what;
        int32_t setting;  // the defender's counter-hit setting
        uint8_t direction;
        int32_t labels;
    } cases[] = {
        {"counter hit", 1, 5, 1},
        {"plain hit", 0, 5, 0},
        {"guarded", 1, 4, 0},
    };
    for (const auto& c : cases) {
        BtlObj_ResetAll();
        BtlNotice_ResetAll();
        PLAYER_DATA& d = Defender(c.direction);
        d.counterHit = uint8_t(c.setting);
        Record(d, Attacker(1, 50, 0x1));
        BtlImpact_Process(d);
        EXPECT_EQ(Playing(kMotionCounter), c.labels) << c.what;
        EXPECT_EQ(g_BtlNotices[1].hitLabel.active, c.labels) << c.what;
        // shown[0] marks the counter part of the label; the punish test reads shown[1].
        EXPECT_EQ(g_BtlNotices[1].hitLabel.shown[0], c.labels) << c.what;
        EXPECT_EQ(g_BtlNotices[0].hitLabel.active, 0) << c.what;
    }
    BtlNotice_ResetAll();
}

// A hit on a fighter caught after its attack's active frames (its attack
// still runs, its frame attacks no more) starts the punish label on the
// attacker's side; a counter hit shows the counter label instead, and a
// defender still attacking, done with its attack, reeling or guarding is
// not punished.
TEST_F(AttackImpactTest, AHitInTheOthersRecoveryStartsThePunishNotice) {
    // The first row meets every condition for a punish and each later row changes one thing: the
    // frame still attacks, the attack is over, the defender reels, it is open to a counter hit, or
    // it guards.
    const struct {
        const char* what;
        uint8_t attackState;  // the defender's attack still runs
        bool attacking;       // its frame still attacks
        int32_t reaction;
        int32_t counterSetting;
        uint8_t direction;
        int32_t punish, counter;
    } cases[] = {
        {"recovery", 5, false, kReactionNone, 0, 5, 1, 0},
        {"still attacking", 5, true, kReactionNone, 0, 5, 0, 0},
        {"attack over", 0, false, kReactionNone, 0, 5, 0, 0},
        {"reeling", 5, false, kReactionPlain, 0, 5, 0, 0},
        {"counter hit wins", 5, false, kReactionNone, 1, 5, 0, 1},
        {"guarded", 5, false, kReactionNone, 0, 4, 0, 0},
    };
    for (const auto& c : cases) {
        BtlObj_ResetAll();
        BtlNotice_ResetAll();
        PLAYER_DATA& d = Defender(c.direction);
        if (c.attacking) Attack(d, {0, -80, 10, -60, 0}, 0x1);
        // A value other than zero means the attack is still running. Together with a frame that
        // has no attack, this makes the recovery.
        d.attackSerialTimer = c.attackState;
        d.boundPending.kind = c.reaction;
        d.counterHit = uint8_t(c.counterSetting);
        Record(d, Attacker(1, 50, 0x1));
        BtlImpact_Process(d);
        const BtlHudAnim& label = g_BtlNotices[1].hitLabel;
        // Both notices share one label, so it is active for either. The next check tells them
        // apart by the kind and the part shown.
        EXPECT_EQ(label.active, c.punish | c.counter) << c.what;
        EXPECT_EQ(label.kind == kHitNoticePunish && label.shown[1], c.punish != 0) << c.what;
        if (c.punish) EXPECT_EQ(label.value, -1) << c.what;
        EXPECT_EQ(g_BtlNotices[0].hitLabel.active, 0) << c.what;
    }
    BtlNotice_ResetAll();
}

// The first attack covers x 0 to 40 and the other fighter stands at 30, so the boxes overlap. Both
// carry class 3 and two remaining hits, and a clash uses up one hit on each side.
TEST_F(AttackImpactTest, ClashingAttacksStopBothAndSparkOnce) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& b = Fighter(1, 1, 30, true);
    Attack(a, {0, -80, 40, -60, 0}, 0x1);
    Attack(b, {0, -80, 40, -60, 0}, 0x1);
    for (PLAYER_DATA* f : {&a, &b}) {
        f->sousaiFlag.value = 3;
        f->sousaiFlag.time = 10;
        f->remainingHits = 2;
    }
    EXPECT_EQ(BtlClash_Check(a), 1);
    for (PLAYER_DATA* f : {&a, &b}) {
        EXPECT_EQ(f->hitStop, kClashHitStop);
        EXPECT_EQ(f->remainingHits, 1);
        EXPECT_EQ(f->hitCount, 1);
    }
    // One spark for the pair, although both fighters were stopped.
    EXPECT_EQ(Playing(kMotionSousai), 1);
    // Different clash classes, or an attack in hit stop, never clash.
    b.sousaiFlag.value = 4;
    // The clash left this fighter in hit stop, which would end the next check early. Clearing it
    // lets the check reach the comparison of classes 3 and 4.
    a.hitStop = 0;
    // The return value does not tell whether a clash took place: it is 1 here as well. The hit
    // stop staying at 0 is what shows that nothing happened. A fighter in hit stop gets 0 back.
    EXPECT_EQ(BtlClash_Check(a), 1);
    EXPECT_EQ(a.hitStop, 0);
    a.hitStop = 5;
    EXPECT_EQ(BtlClash_Check(a), 0);
}

// Damage of zero or less still scores 1. A score of 0 in a row is not an expected result but
// stands for the cap, which is taken from damage 30000, so 40000 must give the same score as
// 30000.
TEST(AttackImpactScore, DamageTableInterpolatesWithAFloorAndACap) {
    const struct {
        int32_t damage, score;
    } cases[] = {{0, 1}, {-5, 1}, {255, 300}, {305, 550}, {855, 3000}, {40000, 0}};
    const int32_t capped = BtlScore_ForDamage(30000);
    for (const auto& c : cases) EXPECT_EQ(BtlScore_ForDamage(c.damage), c.score ? c.score : capped) << c.damage;
    EXPECT_GT(capped, 19500);
}

// A hit only prepares the defender's reaction, which plays once the hit stop
// is over; the combo the hit started goes on meanwhile, so a second hit on
// the reeling defender counts as its second and takes the damage the first
// hit's scaling left.
TEST_F(AttackImpactTest, ASecondHitOnAReelingDefenderJoinsTheComboAndIsProrated) {
    constexpr int32_t kHitStop = 8;
    auto table = std::make_unique<BtlVectorTable>();
    table->hitStops.count = 1;
    table->hitStops.entries[0].value = kHitStop;
    // Set 0 stays cleared and set 1 gets one step of 20 frames, which is longer than the 8 frames
    // of hit stop. The attack picks it through vectors[0][0] below.
    table->set.sets.resize(2, BtlVectorStatus_Cleared());
    table->set.sets[1].number = 1;
    table->set.sets[1].steps.push_back(BtlVectorStep{});
    table->set.sets[1].steps[0].vectorTime = 20;
    BtlVectorTable_SetCurrent(std::move(table));
    const MoveTableServices services = MoveTable_Services();
    // A copy of the current services with only the combo view replaced, so the impact can see the
    // running combo and scale the second hit. The original is put back at the end.
    MoveTableServices withCombos = services;
    withCombos.comboView = BtlCombo_View;
    MoveTable_SetServices(withCombos);
    BtlCombo_ResetAll();

    PLAYER_DATA& d = Defender(5);
    PLAYER_DATA& a = Attacker(1, 50, 0x1);
    // Frame records are read-only to the fighters, so the cast lets the test change this one. An
    // sp of 80 leaves 80 percent for the next hit.
    Kdx6AtRecord& attack = *const_cast<Kdx6Frame&>(*a.frameRecord).at;
    attack.sp = 80;
    attack.vectors[0][0] = 1;
    // Index 1 is the side of the attacker, which owns the combo.
    const BtlCombo_Record& combo = g_BtlComboRecords[1];
    int32_t lost[2] = {};
    for (int32_t hit = 0; hit < 2; ++hit) {
        const int32_t life = d.hp;
        Record(d, a);
        BtlImpact_Process(d);
        // The record is cleared by hand, so the second pass handles one new contact and not the
        // first one again.
        d.contactCount = 0;
        lost[hit] = life - d.hp;
        ASSERT_NE(d.boundNext.kind, kReactionNone) << hit;
        EXPECT_EQ(d.boundPending.kind, kReactionNone) << "the reaction waits for the hit stop";
        // Steps the tracker through each frame of the hit stop. The reaction is only prepared in
        // boundNext during this time, and the combo must not end for want of a playing one.
        for (int32_t frame = 0; frame < kHitStop; ++frame) {
            BtlCombo_TrackerStep(1);
            ASSERT_EQ(combo.view.active, 1) << "hit " << hit << ", frame " << frame;
        }
        EXPECT_EQ(combo.ComboCount(), hit + 1);
    }
    EXPECT_GT(lost[0], 0);
    // If the first hit took 100, the second takes 80.
    EXPECT_EQ(lost[1], lost[0] * 80 / 100);
    // The rate is multiplied by 80 percent at each hit: 100, then 80, then 80 * 80 / 100 = 64. The
    // second hit used the 80 that stood before it.
    EXPECT_EQ(combo.view.rate, 64);

    // Once the defender is out of its reaction the combo ends.
    d.boundNext = ReactionRecord{};
    BtlCombo_TrackerStep(1);
    EXPECT_EQ(combo.view.active, 0);
    MoveTable_SetServices(services);
}

// Damage 255 scores 300 in the damage table, so a row gives either exactly that or nothing.
// Training counts while both versus kinds do not, and neither does a computer player or the arcade
// training sub-mode.
TEST_F(AttackImpactTest, ScoreCountsForPeopleInScoringModes) {
    const struct {
        int32_t playKind, subMode;
        uint8_t cpu;
        int64_t added;
    } cases[] = {
        {kPlayKindSingle, kSubModeNormal, 0, 300},
        {kPlayKindSingle, kSubModeNormal, 1, 0},
        {kPlayKindSingle, kSubModeArcadeTraining, 0, 0},
        {kPlayKindVersusPlayers, kSubModeNormal, 0, 0},
        {kPlayKindVersusCpu, kSubModeNormal, 0, 0},
        {kPlayKindTraining, kSubModeNormal, 0, 300},
    };
    for (const auto& c : cases) {
        // Score is added to the side's record, so it starts from zero in each row and battleScore
        // can be compared with the returned amount.
        g_BtlPlayerRecords[1] = BTL_PLAYER_RECORD{};
        g_BtlModeInfo.playKind = c.playKind;
        g_BtlModeInfo.subMode = c.subMode;
        PLAYER_DATA& a = Fighter(1, 1, 0);
        a.isCpu = c.cpu;
        EXPECT_EQ(BtlScore_FromDamage(a, 255), c.added) << c.playKind << " " << c.subMode << " " << int(c.cpu);
        EXPECT_EQ(g_BtlPlayerRecords[1].battleScore, c.added);
    }
}


TEST(RoundScore, TheRoundsPartsAddUp) {
    BtlRoundScore record;
    BtlRoundScoreFacts facts;
    facts.lifePercent = 50;
    facts.perfect = true;
    facts.bestCombo = 4;
    facts.framesLeft = 600;
    facts.bonusFlag = facts.bonusSlotEmpty = true;
    facts.bonusCount = 2;
    facts.resultKind = 3;
    BtlScore_TimeBonus(record, facts);
    EXPECT_EQ(record.life, 10000);
    EXPECT_EQ(record.perfect, 100000);
    EXPECT_EQ(record.total, 2000);
    // 600 frames are 10 whole seconds at 60 a second, and the second in progress counts too: 11 *
    // 200 = 2200.
    EXPECT_EQ(record.time, 11 * 200);
    EXPECT_EQ(record.bonus, 100000);
    EXPECT_EQ(record.result, 50000);

    const struct {
        int32_t timerMode, framesLeft;
        int64_t time;
    } times[] = {{4, 0, 2000}, {0, 0, 0}, {0, 59, 200}, {0, 60 * 2000, 999 * 200}};
    // Timer mode 4 gives a fixed 2000 whatever is left. Otherwise 0 frames give nothing, 59 frames
    // count as one second for 200, and 120000 frames are 2000 seconds, held at 999 * 200.
    for (const auto& t : times) {
        // The record is cleared between rows, while the facts keep their other values and only the
        // timer fields change.
        BtlScore_RecordReset(record);
        facts.timerMode = t.timerMode;
        facts.framesLeft = t.framesLeft;
        BtlScore_TimeBonus(record, facts);
        EXPECT_EQ(record.time, t.time) << t.timerMode << " " << t.framesLeft;
    }
    BtlScore_RecordReset(record);
    // The facts still describe a round that scores, so the zero sum shows that skip alone holds
    // the points back.
    facts.skip = true;
    BtlScore_TimeBonus(record, facts);
    EXPECT_EQ(record.life + record.time + record.result, 0);
}

}  // namespace
