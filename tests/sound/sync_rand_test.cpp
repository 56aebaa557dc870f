// The synchronized random generators: seeding, the lagged step, scaling,
// and the snapshot that lets a rollback draw the same values again.
#include <gtest/gtest.h>

#include <vector>

#include "sound/sync_rand.h"

namespace {

// Checks the subtractive generator step by step, then its scaled draws, its snapshot and its
// numbered copies. This helper collects raw draws, so that two generators can be compared as whole
// sequences, and it advances the generator it is given. Several tests share the global generator
// and change its table directly, so a test that relies on its values must seed or set it first.
std::vector<int32_t> Draw(SyncRand& rand, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(RandGen_Raw(rand));
    return values;
}

TEST(SyncRand, TheSeedsMagnitudeDecidesAndValuesStayBelowTheModulus) {
    SyncRand plus, minus, other;
    SyncRand_Seed(plus, 5);
    SyncRand_Seed(minus, -5);
    SyncRand_Seed(other, 6);
    const std::vector<int32_t> a = Draw(plus, 500);
    EXPECT_EQ(a, Draw(minus, 500));
    EXPECT_NE(a, Draw(other, 500));
    for (int32_t v : a) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, kSyncRandModulus);
    }
    // Seeds above the seed base (clock values) and the extremes are as well
    // defined as small ones.
    for (int32_t seed : {0, 161803398, 1700000000, 2147483647, -2147483647 - 1}) {
        // The last seed is the smallest 32-bit value, whose magnitude does not fit in a signed
        // 32-bit integer; it too must give values in range.
        SyncRand rand;
        SyncRand_Seed(rand, seed);
        for (int32_t v : Draw(rand, 200)) ASSERT_TRUE(v >= 0 && v < kSyncRandModulus) << seed;
    }
}

TEST(SyncRand, EachStepTakesTheNextPositionAndItsLaggedPartner) {
    SyncRand rand;
    SyncRand_Seed(rand, 1234);
    EXPECT_EQ(rand.index, 0);
    EXPECT_EQ(rand.drawCount, 0);
    for (int draw = 1; draw <= 112; ++draw) {
        // Positions run from 1 to 55 and then return to 1, so table[0] takes no part: draw 55 uses
        // 55 and draw 56 uses 1. The 112 draws make two full rounds and two more steps.
        const int32_t i = draw <= 55 ? draw : (draw - 1) % 55 + 1;
        const int32_t j = i <= 34 ? i + 21 : i - 34;
        // Worked out before the draw, because the draw overwrites table[i] with its result.
        int64_t expected = int64_t(rand.table[i]) - rand.table[j];
        // Both entries lie from 0 to below the modulus, so adding it once is enough to bring a
        // negative difference back into range.
        if (expected < 0) expected += kSyncRandModulus;
        ASSERT_EQ(RandGen_Raw(rand), expected) << draw;
        ASSERT_EQ(rand.index, i) << draw;
        ASSERT_EQ(rand.table[i], expected);
    }
    EXPECT_EQ(rand.drawCount, 112);

    // The two turning points: 55 goes on at 1 with 22, 34 at 35 with 1.
    struct Case {
        int32_t index, next, partner;
    } cases[] = {{55, 1, 22}, {34, 35, 1}};
    for (const Case& c : cases) {
        // The entries are set by hand so the result, 1000 - 1 = 999, proves which two positions
        // were used.
        rand.index = c.index;
        rand.table[c.next] = 1000;
        rand.table[c.partner] = 1;
        EXPECT_EQ(RandGen_Raw(rand), 999) << c.index;
        EXPECT_EQ(rand.index, c.next);
    }
}

TEST(SyncRand, ScaledDrawsStayInTheirRange) {
    SyncRand rand;
    SyncRand_Seed(rand, 77);
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = RandGen_Next(rand, 10);
        ASSERT_TRUE(v >= 0 && v < 10);
        ASSERT_EQ(RandGen_Next(rand, 1), 0);
        ASSERT_EQ(RandGen_Next(rand, 0), 0);
    }
    // The largest raw value still scales below the range, and below 1.0.
    SyncRand_Global().index = 0;
    // From index 0 the next draw takes position 1 minus position 22, here the modulus less one
    // minus 0, the largest raw value there is.
    SyncRand_Global().table[1] = kSyncRandModulus - 1;
    SyncRand_Global().table[22] = 0;
    EXPECT_LT(SyncRand_NextUnit(), 1.0);
    // The draw above moved the index to 1, so it goes back to 0 to get the same raw value again.
    // Scaled to 1000 it falls just short of the top and is cut to 999.
    SyncRand_Global().index = 0;
    SyncRand_Global().table[1] = kSyncRandModulus - 1;
    EXPECT_EQ(SyncRand_Next(1000), 999);
}

TEST(SyncRand, LoadingASnapshotRepeatsTheDrawsAndTheCount) {
    SyncRand_SeedGlobal(2024);
    for (int i = 0; i < 37; ++i) SyncRand_Raw();
    uint8_t snapshot[kSyncRandSnapshotBytes];
    ASSERT_EQ(SyncRandGenerators_Save(snapshot, sizeof snapshot), kSyncRandSnapshotBytes);
    std::vector<int32_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(SyncRand_Next(1 << 20));
    const int32_t count = SyncRand_Global().drawCount;

    ASSERT_EQ(SyncRandGenerators_Load(snapshot, sizeof snapshot), kSyncRandSnapshotBytes);
    // The draw count is part of the state: it falls back from 137 to 37 and reaches 137 again
    // after the repeated draws.
    EXPECT_EQ(SyncRand_Global().drawCount, 37);
    std::vector<int32_t> again;
    for (int i = 0; i < 100; ++i) again.push_back(SyncRand_Next(1 << 20));
    EXPECT_EQ(again, first);
    EXPECT_EQ(SyncRand_Global().drawCount, count);

    // Big-endian words: index, table[0..55], draw count.
    SyncRandGenerators_Load(snapshot, sizeof snapshot);
    // Byte 3 is the low byte of the first big-endian word, and the snapshot's last byte is the low
    // byte of the draw count.
    EXPECT_EQ(snapshot[3], uint8_t(SyncRand_Global().index));
    EXPECT_EQ(snapshot[sizeof snapshot - 1], 37);
    uint8_t resaved[kSyncRandSnapshotBytes];
    SyncRandGenerators_Save(resaved, sizeof resaved);
    EXPECT_EQ(std::vector<uint8_t>(resaved, resaved + sizeof resaved),
              std::vector<uint8_t>(snapshot, snapshot + sizeof snapshot));

    const SyncRand before = SyncRand_Global();
    // One byte too few makes both calls return 0, and the failed load must leave the generator as
    // it was.
    EXPECT_EQ(SyncRandGenerators_Save(resaved, kSyncRandSnapshotBytes - 1), 0u) << "no room";
    EXPECT_EQ(SyncRandGenerators_Load(snapshot, kSyncRandSnapshotBytes - 1), 0u) << "cut short";
    EXPECT_EQ(SyncRand_Global().drawCount, before.drawCount);
    EXPECT_EQ(SyncRand_Global().index, before.index);
}

TEST(SyncRand, TheNumberedGeneratorsAreSeparate) {
    SyncRand_SeedOf(3, 9);
    SyncRand_SeedOf(4, 9);
    const int32_t a = SyncRand_RawOf(3);
    // A second draw from generator 3 would shift generator 4 if they shared state. With equal
    // seeds, the first draw of 4 must still equal a.
    SyncRand_RawOf(3);
    EXPECT_EQ(SyncRand_RawOf(4), a);
    EXPECT_EQ(SyncRand_Of(3)->drawCount, 2);
    EXPECT_EQ(SyncRand_Of(10), nullptr) << "the global generator is not a numbered one";
    // Numbers outside the range draw nothing and give 0, where SyncRand_Of gives null.
    EXPECT_EQ(SyncRand_RawOf(-1), 0);
    EXPECT_EQ(SyncRand_NextOf(10, 5), 0);
}

}  // namespace
