/*
 * Puts a catcher and strikers on the update list and asks the catch check whether the attack is
 * taken, with the script's part played by Answer through the hit services. The fixture installs
 * those services, clears the answers and empties the list before each test, since all three are
 * shared state. Further tests cover what surrounds a catch: the countdown of its timed record, the
 * knock-out check with the life clamp, and who may try a catch. The string table test stands apart
 * and needs only a temporary folder.
 */
#include "chara/hits/attack_catch.h"

#include <gtest/gtest.h>

#include "chara/hits/capture.h"
#include "chara/hits/hit_services.h"
#include "chara/hits/life_bookkeeping.h"
#include "chara/natives/pc_string.h"
#include "chara/objects/timed_slots.h"
#include "chara/objects/update_list.h"
#include "hit_fixture.h"
#include "script/chara_status_data.h"
#include "support/temp_folder.h"

namespace {

// The script answers through the hit services: a fixed answer per name,
// counting the calls.
struct ScriptAnswers {
    int32_t catchAnswer = 1;
    int32_t catchCalls = 0;
};
ScriptAnswers g_answers;

// Names other than CheckAttackCatch are answered from the object's life. The 7 for a standing
// object differs from the 1 that KnockOutOnTheLastHit expects, so a script answer passed through
// unchanged would fail there.
int32_t Answer(CHARA_DATA& object, const char* name) {
    if (std::string(name) == "CheckAttackCatch") {
        ++g_answers.catchCalls;
        return g_answers.catchAnswer;
    }
    return object.hp <= 0 ? kKoCheckKnockedOut : 7;
}

class AttackCatchTest : public HitTest {
protected:
    void SetUp() override {
        HitTest::SetUp();
        g_answers = ScriptAnswers{};
        BtlHitServices services;
        services.askScript = Answer;
        BtlHit_SetServices(services);
        BtlCharaUpdateList_Reset();
    }
    void TearDown() override {
        // Empty services go in before the base tears down, so Answer is not left installed for
        // other tests.
        BtlHit_SetServices({});
        HitTest::TearDown();
    }

    // A catcher at 0 whose catch box (hurt box 9) spans [0, 40] x [-100, 0].
    PLAYER_DATA& Catcher(uint32_t flags) {
        PLAYER_DATA& c = Fighter(0, 0, 0);
        // The fighter sees its frame record as const, so the cast is needed to add the box.
        // Fighter has to come first, because it supplies the record.
        TestPatterns::AddBox(const_cast<Kdx6Frame&>(*c.frameRecord).hurtBoxes, 9, {0, -100, 40, 0, 0});
        // The 9 names the box added above; 30 is the time the record has left.
        TimedSlot_Set<uint16_t>(c.atkCatch, 9, 0, 30);
        c.atkCatchFlags = int32_t(flags);
        // Starting from 3 lets a test tell one hit lost (2) from all hits lost (0).
        c.remainingHits = 3;
        BtlCharaUpdateList_Append(c);
        return c;
    }
    PLAYER_DATA& Striker(int32_t index, int32_t x, uint32_t conditions) {
        PLAYER_DATA& a = Fighter(index, 1, x, true);
        // The box is 20 wide and the tests place the striker at x 50. It meets the catcher's [0,
        // 40] only when it points left: it then covers 30 to 50 and overlaps from 30 to 40.
        Attack(a, {0, -80, 20, -60, 0}, conditions);
        BtlCharaUpdateList_Append(a);
        return a;
    }
};

TEST_F(AttackCatchTest, CatchesAGuardableAttackItsFlagsName) {
    struct Case {
        const char* what;
        uint32_t flags;
        uint32_t conditions;
        int32_t caught;
    };
    // Conditions of 0 stand for an unguardable attack, which needs a flag of its own to be caught.
    // In the last case 0x80000 cancels the match that 0x10 alone gives in the case before.
    const Case cases[] = {
        {"standing-guardable caught by its flag", kCatchStandGuardable, 0x1, 1},
        {"crouching-guardable not caught by the standing flag", kCatchStandGuardable, 0x4, 0},
        {"unguardable caught by the plain flag", kCatchUnguardablePlain, 0, 1},
        {"unguardable not caught without it", kCatchStandGuardable, 0, 0},
        {"special pair", kCatchSpecialStand, 0x10, 1},
        {"special pair cancelled", kCatchSpecialStand, 0x10 | 0x80000, 0},
    };
    for (const Case& c : cases) {
        // Fighters, boxes and list are all cleared for each case; a striker or catch box left from
        // the case before could otherwise decide the result.
        ResetAll();
        patterns_ = TestPatterns();
        BtlCharaUpdateList_Reset();
        PLAYER_DATA& catcher = Catcher(c.flags);
        PLAYER_DATA& striker = Striker(1, 50, c.conditions);
        EXPECT_EQ(BtlCatch_Check(catcher), c.caught) << c.what;
        // A catch links the catcher to the striker it took; a failed check must leave the link
        // null.
        EXPECT_EQ(catcher.linkedTarget, c.caught ? &striker : nullptr) << c.what;
    }
}

TEST_F(AttackCatchTest, TheScriptDecidesOnceAFrame) {
    PLAYER_DATA& catcher = Catcher(kCatchStandGuardable);
    Striker(1, 50, 0x1);
    Striker(2, 50, 0x1);
    // The refusal must not cost a hit: remainingHits goes from 3 to 2 over both checks, and that
    // one hit belongs to the catch that succeeds.
    g_answers.catchAnswer = 0;
    EXPECT_EQ(BtlCatch_Check(catcher), 0);
    EXPECT_EQ(g_answers.catchCalls, 1);  // the second striker is not tried
    g_answers.catchAnswer = 1;
    EXPECT_EQ(BtlCatch_Check(catcher), 1);
    EXPECT_EQ(catcher.remainingHits, 2);  // flag 0x1: one hit lost, not all
    EXPECT_EQ(catcher.mutekiTimers[0], 2);
}

// Both halves start from the same held time, so the flag alone makes the difference: with 0x01 the
// step leaves the time as it is, with 0x10 it takes one off.
TEST_F(AttackCatchTest, HeldCatchRecordNeverExpires) {
    PLAYER_DATA& c = Fighter(0, 0, 0);
    TimedSlot_Set<uint16_t>(c.atkCatch, 9, 0x01, kTimedSlotHeldTime);
    Chara_TimedSlotsStep(c);
    EXPECT_EQ(c.atkCatch.time, kTimedSlotHeldTime);
    TimedSlot_Set<uint16_t>(c.atkCatch, 9, 0x10, kTimedSlotHeldTime);
    Chara_TimedSlotsStep(c);
    EXPECT_EQ(c.atkCatch.time, kTimedSlotHeldTime - 1);
}

TEST_F(AttackCatchTest, KnockOutOnTheLastHit) {
    PLAYER_DATA& d = Fighter(1, 1, 0);
    d.statusRecord = std::make_unique<CharaStatusData>();
    d.statusRecord->HpDivValue[0] = 250;
    d.hp = d.hpRecover = 250;
    // Life runs 250, 150, 50, -50, so only the third check sees a fighter without life; afterwards
    // life reads 0, not -50.
    const int32_t damage[] = {100, 100, 100};
    const int32_t expected[] = {1, 1, kKoCheckKnockedOut};
    for (int32_t i = 0; i < 3; ++i) {
        d.hp -= damage[i];
        EXPECT_EQ(BtlChara_CallKoCheck(d), expected[i]) << "hit " << i;
        Chara_ClampLife(d);
    }
    EXPECT_EQ(d.hp, 0);
    // The status record's 250 is the ceiling, so 400 comes down to 250. The recoverable life may
    // not lie below life and is raised from 10 to the clamped 250, not to 400.
    d.hp = 400;
    d.hpRecover = 10;
    Chara_ClampLife(d);
    EXPECT_EQ(d.hp, 250);
    EXPECT_EQ(d.hpRecover, 250);
}

// Life left after the damage decides: above 0 the fighter stands, exactly 0
// or below it is knocked out (life then 0), and an owner knocked out already
// is reported as such whatever its life.
TEST_F(AttackCatchTest, KnockOutCheckByLifeLeft) {
    struct Case {
        const char* name;
        int32_t life;
        int32_t koFlag;
        int32_t result;
        int32_t lifeAfter;
    };
    // A standing fighter gives 0 here, while BtlChara_CallKoCheck gives 1 for one in the test
    // above.
    const Case cases[] = {
        {"life left", 1, 0, 0, 1},
        {"exactly empty", 0, 0, kKoCheckKnockedOut, 0},
        {"below empty", -30, 0, kKoCheckKnockedOut, 0},
        {"already out", 0, 1, kKoCheckAlready, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PLAYER_DATA& d = Fighter(1, 1, 0);
        d.koFlag = c.koFlag;
        d.hp = c.life;
        EXPECT_EQ(BtlChara_KoCheck(d), c.result);
        EXPECT_EQ(d.hp, c.lifeAfter);
    }
}

TEST(PcStringTest, LoadsKeysAndResolvesReferences) {
    TempFolder folder;
    const auto path = folder.Write("Sample/_string.txt", "[data]\n000 = first\n005 = sixth\n");
    CBtlPcString table;
    table.LoadFile(path.c_str());
    // The count is the highest key plus one: keys 0 and 5 give 6 entries, and the unnamed ones
    // between them read as empty strings.
    ASSERT_EQ(table.Count(), 6);
    EXPECT_STREQ(table.GetAt(0), "first");
    EXPECT_STREQ(table.GetAt(3), "");
    EXPECT_STREQ(table.Resolve("@C5"), "sixth");
    EXPECT_STREQ(table.Resolve("@C3"), "");
    EXPECT_STREQ(table.Resolve("@C99"), "");
    // A well-formed reference past the end, such as @C99, gives an empty string. Null is kept for
    // text that is no reference: a negative number or a missing @.
    EXPECT_EQ(table.Resolve("@C-1"), nullptr);
    EXPECT_EQ(table.Resolve("C3"), nullptr);
    // Loading a file that does not exist still drops the entries of the earlier load.
    table.LoadFile((folder / "missing.txt").c_str());
    EXPECT_EQ(table.Count(), 0);
    // The folder name gets a capital first letter.
    EXPECT_EQ(BtlPcString_PathFor("sample"), "./data/Sample/_string.txt");
}

}  // namespace

namespace {

TEST_F(AttackCatchTest, OnlyAFreeCatcherTriesTheCatch) {
    struct Case {
        const char* what;
        void (*setUp)(PLAYER_DATA& catcher, PLAYER_DATA& other);
        bool mayCatch;
    };
    const Case cases[] = {
        {"free", [](PLAYER_DATA&, PLAYER_DATA&) {}, true},
        {"in hit stop", [](PLAYER_DATA& c, PLAYER_DATA&) { c.hitStop = 5; }, false},
        {"held in a throw", [](PLAYER_DATA& c, PLAYER_DATA&) { c.captureState = kHoldByFighter; }, false},
        {"throwing", [](PLAYER_DATA& c, PLAYER_DATA& o) { c.captureLink = &o; }, false},
    };
    for (const Case& c : cases) {
        // The update list needs no reset here, as neither fighter is put on it. The catcher also
        // has no catch record, so the answer rests on its hit stop and throw state.
        ResetAll();
        patterns_ = TestPatterns();
        PLAYER_DATA& catcher = Fighter(0, 0, 0);
        PLAYER_DATA& other = Fighter(1, 1, 40);
        c.setUp(catcher, other);
        EXPECT_EQ(BtlCatch_MayCatch(catcher), c.mayCatch) << c.what;
    }
}

}  // namespace
