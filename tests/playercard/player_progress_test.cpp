// Play points, play level and character ratings: the bonus table's
// fallbacks, the level thresholds (a table that would never end among
// them), the class table's rating changes and the reward marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "flow/customize_unlock.h"
#include "playercard/progress/play_bonus.h"
#include "playercard/progress/rating.h"
#include "playercard/record/player_result.h"
#include "support/temp_folder.h"
#include "support/unlock_store_fake.h"

namespace {

// Checks bonus values, play levels and ratings against worked numbers. The fixture writes a script
// into a temp folder and loads it into the play bonus table, which outlives a single test, so
// TearDown puts the defaults back. The level tests turn points into a level through that table,
// first directly and then through a record that also stores the points still missing. The rating
// tests need no fixture: Match builds the input, Rating_ComputeMatch fills newRating, and the
// reward test runs on a fake unlock store.
class PlayBonusTest : public testing::Test {
protected:
    void TearDown() override { PlayBonus_Reset(); }
    bool Load(const std::string& script) {
        const std::string path = folder.Write("PlayBonusTbl.txt", script).string();
        return PlayBonus_LoadTable(path.c_str());
    }
    TempFolder folder{"talvorin-play-bonus"};
};

TEST_F(PlayBonusTest, TableFallbacks) {
    struct Case {
        const char* what;
        const char* script;  // null: no file
        // Slot order is GameStart, VsWin, VsStart, DayBonus, as the case with every key set shows.
        int32_t slots[4];
        int32_t base, plus;
    };
    // What a missing value becomes depends on whether a table was read. Without one, VsStart pays
    // 0. With one, a missing VsStart pays 12 and a missing VsWin takes the VsStart value, so
    // VsStart = 20 alone gives 20 in both slots. A text for GameStart and a fraction for
    // LevelVal_Plus count as missing: 24 and 1.
    const Case cases[] = {
        {"no file", nullptr, {24, 12, 0, 0}, 100, 1},
        {"a script that does not compile", "PlayBonus_Table <- { VsStart = ", {24, 12, 0, 0}, 100, 1},
        {"only VsStart", "PlayBonus_Table <- { VsStart = 20 }", {24, 20, 20, 0}, 100, 1},
        {"every key", "PlayBonus_Table <- { GameStart = 30, VsWin = 15, VsStart = 5, DayBonus = 50, LevelVal_Base = 200, LevelVal_Plus = 3 }",
         {30, 15, 5, 50}, 200, 3},
        {"a text where a number goes", "PlayBonus_Table <- { GameStart = \"lots\", LevelVal_Plus = 2.5 }", {24, 12, 12, 0}, 100, 1},
    };
    // No reset runs between the cases, so a load has to start from the defaults: after the case
    // that sets DayBonus to 50 and the base to 200, the last case expects 0 and 100 again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.script) {
            // The result is ignored because one script is meant not to compile; what counts is the
            // values left behind.
            Load(c.script);
        } else {
            PlayBonus_LoadTable((folder / "missing.txt").string().c_str());
        }
        for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(PlayBonus_Get(slot), c.slots[slot]) << "slot " << slot;
        EXPECT_EQ(PlayBonus_Get(4), 0);
        EXPECT_EQ(PlayBonus_Get(-1), 0);
        EXPECT_EQ(PlayBonus_LevelBase(), c.base);
        EXPECT_EQ(PlayBonus_LevelPlus(), c.plus);
    }
}

TEST_F(PlayBonusTest, LevelFromPointsWithDefaultValues) {
    PlayBonus_Reset();
    struct Case {
        uint32_t points, level;
    };
    // The level is the first one whose threshold lies above the points. With base 100 and step 1,
    // level n has the threshold 100 + (n - 1) x n / 2: 100, 101, 103, 106. So 102 points pass 100
    // and 101 but not 103, which is level 3.
    for (const Case c : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{101, 3}, Case{102, 3}, Case{103, 4}, Case{106, 5}})
        EXPECT_EQ(Level_FromPoints(c.points), c.level) << c.points << " points";
    EXPECT_EQ(Level_Threshold(0), 100);
    EXPECT_EQ(Level_Threshold(4), 106);
    // Past 32 bits: level 65535 with step 1 needs about 2.1 billion points.
    EXPECT_EQ(Level_Threshold(65535), 100 + int64_t(65534) * 65535 / 2);
    // 4 billion points pass even that threshold, so the climb has to stop at the top level.
    EXPECT_EQ(Level_FromPoints(4000000000u), kPlayLevelMax);
}

TEST_F(PlayBonusTest, LevelClimbEndsWhateverTheTable) {
    struct Case {
        const char* script;
        uint32_t points, level;
    };
    // A step of 0 keeps the threshold at 100, so 5000 points pass it at each level and only the
    // top level ends the climb. A base of 0 leaves even 5000 points at level 1. With a step of -1
    // the climb ends at the first threshold below zero: level 14 has 100 - 91 = 9, level 15 has
    // 100 - 105 = -5.
    const Case cases[] = {
        {"PlayBonus_Table <- { LevelVal_Plus = 0 }", 5000, kPlayLevelMax},
        {"PlayBonus_Table <- { LevelVal_Plus = 0 }", 99, 1},
        {"PlayBonus_Table <- { LevelVal_Base = 0 }", 5000, 1},
        // Thresholds 100, 99, 97, ..., -5 at level 15.
        {"PlayBonus_Table <- { LevelVal_Plus = -1 }", 5000, 15},
        // Thresholds 2147483647, 4294967294, then 8589934588: past 32 bits.
        {"PlayBonus_Table <- { LevelVal_Base = 2147483647, LevelVal_Plus = 2147483647 }", 4294967295u, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(Load(c.script));
        EXPECT_EQ(Level_FromPoints(c.points), c.level);
    }
}

TEST_F(PlayBonusTest, AddPlayBonusStoresLevelAndPointsToNext) {
    PlayBonus_Reset();
    PlayerResultRecord record;
    PlayerResult_Reset(record);
    PlayerResult_AddPlayBonus(record, kPlayBonusGameStart);  // 24
    EXPECT_EQ(PlayerResult_Word(record, prb::kPlayPoints), 24u);
    EXPECT_EQ(PlayerResult_Word(record, prb::kLevel), 1u);
    EXPECT_EQ(PlayerResult_Word(record, prb::kToNextLevel), 76u);
    for (int i = 0; i < 4; ++i) PlayerResult_AddPlayBonus(record, kPlayBonusGameStart);  // 120
    // Thresholds 100, 101, 103, 106, 110, 115 passed; level 7 needs 121.
    EXPECT_EQ(PlayerResult_Word(record, prb::kLevel), 7u);
    EXPECT_EQ(PlayerResult_Word(record, prb::kToNextLevel), 1u);
    // Slot 7 is outside the table and pays 0, so the points stay at 5 x 24 = 120.
    PlayerResult_AddPlayBonus(record, 7);
    EXPECT_EQ(PlayerResult_Word(record, prb::kPlayPoints), 120u);
    EXPECT_TRUE(PlayerResult_IsValidBlock(record.block.data()));
}

RatingMatch Match(int32_t winner, int32_t loser, bool winnerFresh = false, int32_t reference = 0) {
    RatingMatch m;
    m.rating[0] = winner;
    m.rating[1] = loser;
    m.score[0] = 1;
    m.sideIsFresh[0] = winnerFresh ? 1 : 0;
    m.referenceRating = reference;
    return m;
}

TEST(Rating, ClassTableChanges) {
    struct Case {
        const char* what;
        RatingMatch match;
        int32_t winnerAfter, loserAfter;
    };
    // A class is 60000 points wide, so 750000 is class 12. In these cases a winner from the lower
    // class gains 12000 x (32 + gap) / 32: class 3 over class 5 gains 12000 x 34 / 32 = 12750.
    const Case cases[] = {
        {"two class-12 players", Match(750000, 750000), 756000, 748000},
        {"class 3 beats class 5", Match(200000, 320000), 212750, 322550},
        // Class gap 12: the low-class winner's bonus is 12/32; the loser keeps.
        {"fresh winner, loser of class 12", Match(0, 750000, true), 12000 + 12000 * 12 / 32, 750000},
        // Below class 6 a loss still earns, fresh winner or not.
        {"fresh winner, loser of class 2", Match(0, 150000, true), 12750, 152550},
        // Class 38 (50 wins, ratio 100): +1200 is capped; the loser gives 1200.
        {"a winner at the top stays there", Match(kRatingMax, kRatingMax), kRatingMax, kRatingMax - 1200},
        // Class 12 over class 6 (gap 6): 6000 x 26/32 won; 10000 x 26/32 x 100/700 lost.
        {"a higher class winner earns less", Match(750000, 360100), 754875, 360100 - 1160},
        // -5 is class 0 and the loser class 38 (gap 38, counted as 32): the sums
        // are worked in 64 bits and then capped.
        {"forged ratings from the other machine", Match(-5, 2147483647), 23995, kRatingMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RatingMatch m = c.match;
        Rating_ComputeMatch(m);
        EXPECT_EQ(m.newRating[0], c.winnerAfter);
        EXPECT_EQ(m.newRating[1], c.loserAfter);
    }
}

TEST(Rating, NoChangeWithoutAWinnerAndClassIndex) {
    // A draw, or a negative score on either side, leaves both ratings as they were.
    for (const auto& scores : {std::pair{0, 0}, std::pair{1, 1}, std::pair{-1, 2}, std::pair{2, -1}}) {
        RatingMatch m = Match(750000, 300000);
        m.score[0] = scores.first;
        m.score[1] = scores.second;
        Rating_ComputeMatch(m);
        EXPECT_EQ(m.newRating[0], 750000);
        EXPECT_EQ(m.newRating[1], 300000);
    }
    // 60000 x 38 and beyond use class 38: the table's last entry (50 wins).
    EXPECT_EQ(Rating_Class(60000 * 38), 38);
    EXPECT_EQ(Rating_Class(kRatingMax), 38);
    RatingMatch m = Match(60000 * 38, 60000 * 38);
    Rating_ComputeMatch(m);
    EXPECT_EQ(m.newRating[0], 60000 * 38 + 6000000 / 5000);
    EXPECT_EQ(m.newRating[1], 60000 * 38 - 1200 * 100 / 100);
    // The second side may be the winner.
    RatingMatch second = Match(750000, 750000);
    second.score[0] = 0;
    second.score[1] = 3;
    Rating_ComputeMatch(second);
    EXPECT_EQ(second.newRating[0], 748000);
    EXPECT_EQ(second.newRating[1], 756000);
}

TEST(Rating, RewardMarksUnlockEveryPartOnce) {
    FakeUnlockStore_Install();
    constexpr int32_t kChara = 4;
    // Each part gets four rows for the same fighter, one per reward mark, with ids such as 203 for
    // part 2, mark 3.
    for (int32_t part = 0; part < kCardPartCount; ++part)
        for (int32_t key = 0; key < 4; ++key)
            g_FakeUnlockParts[part].rows.push_back({100 * part + key, kChara, key});
    Rating_GrantRewards(kChara, 1000000);
    for (int32_t part = 0; part < kCardPartCount; ++part) {
        SCOPED_TRACE(part);
        EXPECT_EQ(g_FakeUnlockParts[part].owned, (std::vector<int32_t>{100 * part, 100 * part + 1}));
    }
    // The second grant meets marks 0 and 1 again; their ids must not appear twice in the owned
    // list.
    Rating_GrantRewards(kChara, 2000000);
    EXPECT_EQ(g_FakeUnlockParts[0].owned, (std::vector<int32_t>{0, 1, 2, 3}));
    // Marks lie 500000 points apart, one bit each: 1499999 passes 500000 and 1000000, which sets
    // bits 0 and 1 and gives 3.
    EXPECT_EQ(Rating_MarksReached(499999), 0u);
    EXPECT_EQ(Rating_MarksReached(1499999), 3u);
    EXPECT_EQ(Rating_MarksReached(1999999), 7u);
    FakeUnlockStore_Uninstall();
}
}  // namespace
