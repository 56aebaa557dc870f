/*
 * Tests small rules that turn numbers and timed slots into answers: table lookups, gauge
 * percentages, slot setting, score limits and a few questions about a fighter. The first four
 * tests need no battle objects and work on plain values; the last one uses fixture fighters and
 * sets their slots through the same TimedSlot_Set that is tested before. Many of the rows sit on
 * an edge, where a comparison or a rounding step decides.
 */
#include "chara/motion/fighter_queries.h"
#include "chara/state/value_tables.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle_object_fixture.h"
#include "chara/input/fighter_commands.h"
#include "chara/objects/timed_slots.h"
#include "chara/state/battle_flow_state.h"

namespace {

TEST(ValueTablesTest, ThresholdAndComboTimeTablesPickTheFirstFittingEntry) {
    // The thresholds must fall from entry to entry, since the first one that fits wins.
    const std::vector<ThresholdPair> table = {{300, 10}, {200, 20}, {100, 30}};
    struct Case {
        int32_t argument;
        int32_t value;
        int32_t comboIndex;
    };
    // The two searches differ at an exact threshold: 300 fits the first entry for the lookup,
    // giving 10, but the combo search wants more than 300 and goes on to index 1. Below all
    // thresholds both end at the last entry, as with 50 and -5; only the lookup treats 0 apart and
    // answers 0.
    const Case cases[] = {
        {0, 0, 2}, {400, 10, 0}, {300, 10, 1}, {250, 20, 1}, {150, 30, 2}, {50, 30, 2}, {-5, 30, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThresholdTable_Lookup(table, c.argument), c.value) << c.argument;
        const ComboTimeCorrection correction = ComboTimeCorrection_Find(table, c.argument);
        EXPECT_EQ(correction.index, c.comboIndex) << c.argument;
        EXPECT_EQ(correction.percent, table[size_t(c.comboIndex)].value) << c.argument;
    }
    EXPECT_EQ(ThresholdTable_Lookup({}, 5), 0);
    // With no entries the correction is 100 percent, which changes nothing.
    EXPECT_EQ(ComboTimeCorrection_Find({}, 5).percent, 100);
}

TEST(ValueTablesTest, GaugeGainsTakeTheirPercentsInOrder) {
    struct Case {
        int32_t amount;
        uint32_t flags;
        int32_t scaled;
    };
    // The last row would be 3000000000, more than 32 bits with a sign can hold, and stops at the
    // largest value instead of wrapping round to a negative gain.
    const Case cases[] = {
        {1000, 0, 1000},
        {1000, kGaugeGainFirstPercent, 500},
        {1000, kGaugeGainSecondPercent, 1500},
        {999, kGaugeGainFirstPercent | kGaugeGainSecondPercent, 748},  // 999*50/100 = 499, *150/100 = 748
        {0, kGaugeGainFirstPercent, 0},
        {2000000000, kGaugeGainSecondPercent, 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(GaugeGain_Scale(c.amount, c.flags, 50, 150), c.scaled) << c.amount;
}

TEST(ValueTablesTest, TimedSlotsRefuseAKeepRunningSetWhileTheyRun) {
    TimedValueSlot slot;
    EXPECT_EQ(TimedSlot_Set(slot, 7, kTimedSlotKeepRunning, 10), 1);
    EXPECT_EQ(TimedSlot_Set(slot, 8, kTimedSlotKeepRunning, 10), 0);
    EXPECT_EQ(slot.value, 7);
    // Without the keep-running flag the running 7 is replaced. Time -1 turns into the held time
    // because an event is named that ends it; the 0x8 below does not do that, so -1 stays.
    EXPECT_EQ(TimedSlot_Set(slot, 9, kTimedEventHit, -1), 1);
    EXPECT_EQ(slot.time, kTimedSlotHeldTime);
    EXPECT_EQ(TimedSlot_Set(slot, 9, 0x8, -1), 1);
    EXPECT_EQ(slot.time, -1);
}

TEST(ValueTablesTest, ScoresStayBetweenZeroAndTheirMaximum) {
    EXPECT_EQ(BtlScore_Add(3, -5), 0);
    // The sum would be 1000000005 and is cut to nine nines.
    EXPECT_EQ(BtlScore_Add(999999995, 10), 999999999);
    EXPECT_EQ(BtlScore_Add(100, 23), 123);
}

using ObjectQueryTest = BattleObjectTest;

TEST_F(ObjectQueryTest, PositionFlagAndOwnerQueries) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    PL_EFFECT& effect = TestEffect(0, fighter);
    struct Case {
        int32_t position;  // -1: the slot does not run
        bool onGround;
    };
    for (const Case& c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
        // Emptied each time, so that position -1 really tests a slot that does not run; such a
        // fighter counts as on the ground, as do positions 0 and 2.
        fighter.asPosStatusFlag = {};
        if (c.position >= 0) TimedSlot_Set(fighter.asPosStatusFlag, uint8_t(c.position), 0, 5);
        EXPECT_EQ(Chara_IsOnGround(fighter), c.onGround) << c.position;
    }

    EXPECT_EQ(Chara_TimedFlagWord(fighter), 0);
    // Only the second slot is set, so the word has to take in more than slot 0.
    TimedSlot_Set(fighter.hitCheckFlag[1], 0x30, 0, 2);
    EXPECT_EQ(Chara_TimedFlagWord(fighter), 0x30);

    EXPECT_FALSE(Chara_OwnerOffField(fighter));
    fighter.playerFlags |= kPlayerFlag_TagPartner;
    EXPECT_TRUE(Chara_OwnerOffField(fighter));
    // The effect's fighter is off the field by now, but the effect itself is still not counted as
    // such.
    EXPECT_FALSE(Chara_OwnerOffField(effect));
}

}  // namespace
