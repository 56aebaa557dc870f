/*
 * Checks how life becomes a level from 0 to 1000 and what follows from that level: the pinch flag
 * and the fill of a side's life gauge. Further tests cover the reverse correction and the lookups
 * in pair tables, which use no level. Only the pinch and gauge tests need pooled fighters, so only
 * they use the battle fixture.
 */
#include <array>

#include "battle_object_fixture.h"
#include "chara/state/life_level.h"
#include "chara/state/side_gauge_services.h"

namespace {

CharaStatusData Segments(std::array<int32_t, 4> sizes, std::array<int32_t, 4> weights, int32_t reserved = 0) {
    CharaStatusData status;
    status.reservedZero = reserved;
    for (int32_t i = 0; i < 4; ++i) {
        status.HpDivValue[i] = sizes[size_t(i)];
        status.HpDivRatio[i] = weights[size_t(i)];
    }
    return status;
}

TEST(LifeLevel, FollowsTheWeightsOfTheSegments) {
    const CharaStatusData one = Segments({0, 0, 0, 10000}, {0, 0, 0, 100});
    const CharaStatusData four = Segments({2500, 2500, 2500, 2500}, {10, 20, 30, 40});
    const CharaStatusData reserved = Segments({0, 0, 0, 9000}, {0, 0, 0, 100}, 1000);
    const CharaStatusData none = Segments({0, 0, 0, 0}, {0, 0, 0, 100});
    struct Case {
        const CharaStatusData& status;
        int32_t life;
        int32_t level;
    };
    // Life fills the segments from the last one back, each giving its weight times ten. With
    // weights 10, 20, 30, 40, life 5000 fills two segments: 400 + 300 = 700, and 1250 fills half
    // of the last: 200. Life 1 of 10000 still reads 1, and excess life stops at 1000.
    const Case cases[] = {
        {one, 5000, 500}, {one, 1, 1},        {one, 0, 0},         {one, 10000, 1000}, {one, 20000, 1000},
        {four, 2500, 400}, {four, 5000, 700}, {four, 1250, 200},   {four, 7500, 900},  {four, 10000, 1000},
        {reserved, 5000, 500},  // the reserved part belongs to the first segment visited
        {none, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BtlGauge_GetLevel(c.status, c.life), c.level) << "life " << c.life;
}

class PinchTest : public BattleObjectTest {};

TEST_F(PinchTest, SetAtOrBelowThreeHundredAndClearedOnlyWhenAllowed) {
    PLAYER_DATA& fighter = TestFighter(0, 0);
    fighter.statusRecord = std::make_unique<CharaStatusData>(Segments({0, 0, 0, 10000}, {0, 0, 0, 100}));
    fighter.hp = 3000;
    EXPECT_EQ(Chara_UpdatePinch(fighter, false), 1);
    // Life 3010 is level 301, just over the limit, so the flag falls only in the call that passes
    // true.
    fighter.hp = 3010;
    EXPECT_EQ(Chara_UpdatePinch(fighter, false), 1);
    EXPECT_EQ(Chara_UpdatePinch(fighter, true), 0);

    fighter.hp = 100;
    fighter.koFlag = 1;  // a knocked-out fighter keeps its flag
    EXPECT_EQ(Chara_UpdatePinch(fighter, true), 0);
    fighter.koFlag = 0;
    // Life is still 100, which would be a pinch, but without a status record there is no level and
    // the flag stays as it was.
    fighter.statusRecord.reset();
    EXPECT_EQ(Chara_UpdatePinch(fighter, true), 0);
}

TEST_F(PinchTest, TheActiveFightersLevelGoesToItsSidesLifeGauge) {
    // Static, so that the lambda can write to it without a capture; -1 shows that a side was never
    // set.
    static float fill[2] = {-1, -1};
    BtlSideGaugeServices services;
    services.setLifeGauge = [](int32_t side, float value) { fill[side] = value; };
    BtlSideGauge_SetServices(services);
    PLAYER_DATA& fighter = TestFighter(1, 1);
    fighter.statusRecord = std::make_unique<CharaStatusData>(Segments({2500, 2500, 2500, 2500}, {10, 20, 30, 40}));
    fighter.hp = 5000;
    Chara_UpdateGaugeDisplay(fighter);
    EXPECT_FLOAT_EQ(fill[1], 0.7f);

    PLAYER_DATA& other = TestFighter(5, 0);  // not its side's active fighter
    other.statusRecord = std::make_unique<CharaStatusData>(*fighter.statusRecord);
    Chara_UpdateGaugeDisplay(other);
    EXPECT_EQ(fill[0], -1);
    BtlSideGauge_SetServices({});
}

TEST(ReverseCorrect, TakesAtMostFiftyFivePercentAndAtLeastOne) {
    PLAYER_DATA player;
    struct Case {
        int32_t correct;
        int32_t amount;
        int32_t result;
    };
    // At the full 10000 the cut is 55%, so 100 leaves 45. 2000 is a fifth of that, 11%, so 1000
    // leaves 890. An amount of 1 loses the minimum of 1 and ends at 0.
    const Case cases[] = {{10000, 100, 45}, {10000, 1, 0}, {0, 100, 100}, {5000, 0, 0}, {2000, 1000, 890}};
    for (const Case& c : cases) {
        player.reverseCorrect = c.correct;
        EXPECT_EQ(ReverseCorrect_Apply(player, c.amount), c.result) << c.correct << " on " << c.amount;
    }
}

TEST(ReverseCorrect, AddStaysInRangeAndNeverShortensTheDelay) {
    PLAYER_DATA player;
    EXPECT_EQ(ReverseCorrect_Add(player, 12000, 30), 0);
    EXPECT_EQ(player.reverseCorrect, 10000);
    // The result is the delay the first call left, 30, and the shorter 10 does not replace it.
    EXPECT_EQ(ReverseCorrect_Add(player, -30000, 10), 30);
    EXPECT_EQ(player.reverseCorrect, 0);
    EXPECT_EQ(player.reverseCorrectTimer, 30);
}

TEST(StatusPairTables, PickTheirPairByCountAndByTime) {
    const std::vector<CharaStatusPair> table = {{10, 3}, {5, 2}, {0, -1}};
    EXPECT_EQ(StatusRecord_MinusForCount(table, 0), 0);
    EXPECT_EQ(StatusRecord_MinusForCount({}, 4), 0);
    // Thresholds fall along the table and the first one not above the count wins: 12 reaches 10, 7
    // reaches 5, 3 reaches 0.
    EXPECT_EQ(StatusRecord_MinusForCount(table, 12), 3);
    EXPECT_EQ(StatusRecord_MinusForCount(table, 7), 2);
    EXPECT_EQ(StatusRecord_MinusForCount(table, 3), -1);

    const std::vector<CharaStatusPair> times = {{5, 40}, {10, -2}, {20, -6}};
    EXPECT_EQ(StatusRecord_ValueForTime({}, 4), 0);
    EXPECT_EQ(StatusRecord_ValueForTime({{1, -5}}, 4), 0);
    EXPECT_EQ(StatusRecord_ValueForTime(times, 3), 40);
    EXPECT_EQ(StatusRecord_ValueForTime(times, 8), 0);  // a negative pick falls to the last pair, at least 0
    // A time past the last limit takes the last pair.
    EXPECT_EQ(StatusRecord_ValueForTime({{5, 40}, {9, 12}}, 30), 12);
}

}  // namespace
