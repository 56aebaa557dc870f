#include <gtest/gtest.h>

#include <cstring>

#include "chara/combo_record.h"
#include "chara/push_apart.h"
#include "chara/update_list.h"
#include "chara/vector_start.h"
#include "hit_fixture.h"
#include "script/chara_status_data.h"

namespace {

using HitBookkeepingTest = HitTest;

TEST(PushSplitTest, SharesOfAnOverlap) {
    struct Case {
        int32_t weightA, weightB, d;
        int32_t a, b;
    };
    const Case cases[] = {
        {0, 0, 100, 100, 0},   // below 128 the first takes it all
        {0, 0, 300, 150, 150},
        {0, 0, 301, 151, 150},
        {10, 10, 100, 50, 50},  // equal weights: equal shares
        {0, 255, 510, 510, 0},  // the heaviest never moves
        {0, 55, 300, 168, 132},  // shares 255 and 200: the lighter moves more
    };
    for (const Case& c : cases) {
        const BtlPushShares s = BtlPush_Split(c.weightA, c.weightB, c.d);
        EXPECT_EQ(s.a, c.a) << c.weightA << " " << c.weightB << " " << c.d;
        EXPECT_EQ(s.b, c.b) << c.weightA << " " << c.weightB << " " << c.d;
        EXPECT_EQ(s.a + s.b, c.d);
    }
}

TEST_F(HitBookkeepingTest, OverlappingBodiesArePushedApart) {
    PLAYER_DATA& left = Fighter(0, 0, 0);
    PLAYER_DATA& right = Fighter(1, 1, 30);
    BtlCharaUpdateList_Reset();
    BtlCharaUpdateList_Append(left);
    BtlCharaUpdateList_Append(right);
    BtlPush_Step(left);  // bodies [-20, 20] and [10, 50]: 10 pixels of overlap, halved
    EXPECT_EQ(left.posX, -5 * 128);
    EXPECT_EQ(right.posX, 35 * 128);
    BtlPush_Step(right);  // now only touching
    EXPECT_EQ(right.posX, 35 * 128);
    EXPECT_EQ(left.posX, -5 * 128);
}

TEST_F(HitBookkeepingTest, VectorTimeShrinksWithDecayButNotBelowHalf) {
    PLAYER_DATA& f = Fighter(0, 0, 0);
    f.statusRecord = std::make_unique<CharaStatusData>();
    f.statusRecord->CP_VecMinus_Ground = {{1, 15}, {0, 0}};
    EXPECT_EQ(BtlVector_ScaleTime(f, kReactionPlain, 20, 1), 10);
    EXPECT_EQ(BtlVector_ScaleTime(f, kReactionPlain, 40, 1), 25);
    EXPECT_EQ(BtlVector_ScaleTime(f, kReactionPlain, 0, 1), 0);
}

TEST_F(HitBookkeepingTest, ComboCountingAndScaling) {
    PLAYER_DATA& a = Fighter(0, 0, 0);
    PLAYER_DATA& d = Fighter(1, 1, 40);
    BtlCombo_Record& record = g_BtlComboRecords[0];
    BtlCombo_Reset(record);
    EXPECT_EQ(record.percent[kComboPercentDamage], 100);
    const int32_t expected[] = {80, 64, 51, 40};
    for (int32_t percent : expected) EXPECT_EQ(BtlCombo_Prorate(d, a, {80, 0, 0, 0}), percent);
    EXPECT_EQ(record.comboCount, 4);
    // An uncounted hit counts an impact but not the combo.
    BtlCombo_Prorate(d, a, {100, 0, 0, kComboHitUncounted});
    EXPECT_EQ(record.comboCount, 4);
    EXPECT_EQ(record.impactCount, 5);
    EXPECT_EQ(record.decay, 40);

    // A first-hit percent sets the start, then scaling goes on from it.
    BtlCombo_Reset(record);
    EXPECT_EQ(BtlCombo_Prorate(d, a, {90, 60, 0, 0}), 60);
    EXPECT_EQ(BtlCombo_Prorate(d, a, {90, 60, 0, 0}), 54);

    // The combo ends once the defender is neither hit nor held.
    d.boundPending.kind = kReactionPlain;
    BtlCombo_TrackerStep(0);
    EXPECT_EQ(record.active, 1);
    d.boundPending.kind = kReactionNone;
    BtlCombo_TrackerStep(0);
    EXPECT_EQ(record.active, 0);
    EXPECT_EQ(record.comboCount, 0);
}

TEST(ComboRecordTest, SnapshotRoundTrip) {
    BtlCombo_Record record;
    record.side = 1;
    record.active = 1;
    record.comboCount = 7;
    record.totals[2] = 1234;
    record.comboTime = 99;
    uint8_t buffer[kComboRecordSnapshotBytes];
    ASSERT_EQ(BtlCombo_SaveRecord(record, buffer, sizeof buffer), kComboRecordSnapshotBytes);
    EXPECT_EQ(BtlCombo_SaveRecord(record, buffer, sizeof buffer - 1), 0u);
    BtlCombo_Record loaded;
    ASSERT_EQ(BtlCombo_LoadRecord(loaded, buffer, sizeof buffer), kComboRecordSnapshotBytes);
    EXPECT_EQ(BtlCombo_LoadRecord(loaded, buffer, sizeof buffer - 1), 0u);
    uint8_t again[kComboRecordSnapshotBytes];
    BtlCombo_SaveRecord(loaded, again, sizeof again);
    EXPECT_EQ(0, std::memcmp(buffer, again, sizeof buffer));
}

TEST(DamagePopupTest, ValuesAreClamped) {
    char text[16];
    int32_t width = 0;
    BtlDmgPopup_Format(0, 123456, text, width);
    EXPECT_STREQ(text, "99999");
    EXPECT_EQ(width, 10);
    BtlDmgPopup_Format(1, 42, text, width);
    EXPECT_STREQ(text, "+42");
    BtlDmgPopup_Format(3, -200000, text, width);
    EXPECT_STREQ(text, "-99999");
    EXPECT_EQ(width, 22);
}

}  // namespace
