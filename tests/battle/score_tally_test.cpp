// The score-attack tally: which rows a won round gets and when each starts,
// the digits an amount shows, its sounds, when it reports done, and its
// snapshot block.
#include <gtest/gtest.h>

#include <vector>

#include "../chara/se_lists_fixture.h"
#include "battle/loop/round_state.h"
#include "battle/score_tally/score_tally.h"
#include "battle_mode_fixture.h"
#include "chara/state/battle_side_record.h"

namespace {

class ScoreTally : public BattleModeTest {
protected:
    void SetUp() override {
        BattleModeTest::SetUp();
        BtlScoreTally_Reset();
        g_BtlModeInfo.playKind = kPlayKindSingle;
        g_BtlModeInfo.subMode = kSubModeScoreAttack;
        g_BtlRoundState = BtlRoundState{};
        g_BtlRoundState.winner = 0;
        AddSilentSeLists({"normal_se"}, 160);
    }
    void TearDown() override {
        DropSeLists();
        g_BtlRoundState = BtlRoundState{};
        for (BTL_PLAYER_RECORD& record : g_BtlPlayerRecords) std::fill(std::begin(record.roundBonus), std::end(record.roundBonus), 0);
        BtlScoreTally_Reset();
        BattleModeTest::TearDown();
    }
    // The bonus words by what they reward: life, perfect, combo, time,
    // straight, finish.
    static void Bonuses(std::vector<int32_t> words) {
        std::copy(words.begin(), words.end(), g_BtlPlayerRecords[0].roundBonus);
    }
    static std::vector<std::vector<int32_t>> Rows() {
        std::vector<std::vector<int32_t>> rows;
        for (int32_t i = 0; i < g_BtlScoreTally.count; ++i) {
            const BtlTallyRow& row = g_BtlScoreTally.rows[i];
            rows.push_back({row.type, row.value, row.delay});
        }
        return rows;
    }
};

TEST_F(ScoreTally, AWonRoundListsItsBonusesRowByRow) {
    struct Case {
        const char* name;
        std::vector<int32_t> bonuses;
        std::vector<std::vector<int32_t>> rows;  // type, value, delay
    } cases[] = {
        {"life, time and combo only: six rows",
         {15000, 0, 2500, 9000, 0, 0},
         {{1, 0, 0}, {2, 15000, 14}, {3, 9000, 28}, {4, 2500, 42}, {8, 26500, 56}, {9, 26500, 84}}},
        {"perfect, finish and straight take the next places in that order",
         {20000, 100000, 500, 1000, 50000, 20000},
         {{1, 0, 0},
          {2, 20000, 14},
          {3, 1000, 28},
          {4, 500, 42},
          {6, 100000, 56},
          {7, 20000, 70},
          {5, 50000, 84},
          {8, 191500, 98},
          {9, 191500, 126}}},
    };
    for (const Case& c : cases) {
        Bonuses(c.bonuses);
        EXPECT_EQ(BtlScoreTally_Build(), 1) << c.name;
        EXPECT_EQ(Rows(), c.rows) << c.name;
        EXPECT_FALSE(BtlScoreTally_IsDone()) << c.name;
    }
}

TEST_F(ScoreTally, NoTallyWithoutAWinningSideOrOutsideScoreAttack) {
    Bonuses({15000, 0, 2500, 9000, 0, 0});
    struct Case {
        const char* name;
        int32_t winner, playerLost, subMode;
    } cases[] = {
        {"a draw", -1, 0, kSubModeScoreAttack},
        {"a lost round", 1, 1, kSubModeScoreAttack},
        {"time attack", 0, 0, kSubModeTimeAttack},
    };
    for (const Case& c : cases) {
        g_BtlRoundState.winner = c.winner;
        g_BtlRoundState.playerLost = c.playerLost;
        g_BtlModeInfo.subMode = c.subMode;
        EXPECT_EQ(BtlScoreTally_Build(), 0) << c.name;
        EXPECT_TRUE(BtlScoreTally_IsDone()) << c.name;
        EXPECT_EQ(g_BtlScoreTally.active, 0) << c.name;
    }
}

// Each row but the title and the rule line sounds once, when it has slid for
// 8 frames; the tally is done after 301 frames, pressed or not.
TEST_F(ScoreTally, RowsSoundAsTheySettleAndTheTallyEndsAfter301Frames) {
    Bonuses({15000, 0, 2500, 9000, 0, 0});
    ASSERT_EQ(BtlScoreTally_Build(), 1);
    std::vector<int32_t> soundFrames;
    for (int32_t frame = 1; frame <= 301; ++frame) {
        SoundEffect_GetManager().ClearPending();
        EXPECT_FALSE(BtlScoreTally_IsDone()) << frame;
        EXPECT_EQ(BtlScoreTally_Tick(), frame);
        for (const std::string& sound : QueuedSe()) {
            EXPECT_EQ(sound, "normal_se:152");
            soundFrames.push_back(frame);
        }
    }
    EXPECT_TRUE(BtlScoreTally_IsDone());
    // A row starts after its delay and sounds 8 frames later: life (14),
    // time (28), combo (42) and the total (84).
    EXPECT_EQ(soundFrames, (std::vector<int32_t>{14 + 8, 28 + 8, 42 + 8, 84 + 8}));
}

// 1234 shows as 000,123,400: above 0 an amount is shown a hundred times
// larger; the leading zeros (and the comma among them) are grey.
TEST_F(ScoreTally, AnAmountsDigitsAndItsLeadingZeros) {
    struct Case {
        int32_t value;
        std::vector<int32_t> digits;  // lowest first
        int32_t leadingZeros;
    } cases[] = {
        {1234, {0, 0, 4, 3, 2, 1, 0, 0, 0}, 3},
        {7, {0, 0, 7, 0, 0, 0, 0, 0, 0}, 6},
        {9999999, {0, 0, 9, 9, 9, 9, 9, 9, 9}, 0},
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 9},
    };
    for (const Case& c : cases) {
        const BtlTallyDigits shown = BtlScoreTally_Digits(c.value);
        EXPECT_EQ(std::vector<int32_t>(std::begin(shown.digits), std::end(shown.digits)), c.digits) << c.value;
        EXPECT_EQ(shown.leadingZeros, c.leadingZeros) << c.value;
    }
}

TEST_F(ScoreTally, TheSnapshotBlockGivesBackARunningTally) {
    Bonuses({20000, 100000, 500, 1000, 50000, 20000});
    ASSERT_EQ(BtlScoreTally_Build(), 1);
    for (int32_t i = 0; i < 40; ++i) BtlScoreTally_Tick();
    std::vector<uint8_t> bytes(kScoreTallySnapshotBytes);
    ASSERT_EQ(BtlScoreTally_Save(bytes.data(), bytes.size()), kScoreTallySnapshotBytes);
    EXPECT_EQ(BtlScoreTally_Save(bytes.data(), bytes.size() - 1), 0u);
    const BtlScoreTally before = g_BtlScoreTally;
    for (int32_t i = 0; i < 40; ++i) BtlScoreTally_Tick();
    ASSERT_EQ(BtlScoreTally_Load(bytes.data(), bytes.size()), kScoreTallySnapshotBytes);
    EXPECT_EQ(g_BtlScoreTally.frames, before.frames);
    EXPECT_EQ(g_BtlScoreTally.rows[3].timer, before.rows[3].timer);
    std::vector<uint8_t> again(kScoreTallySnapshotBytes);
    ASSERT_EQ(BtlScoreTally_Save(again.data(), again.size()), kScoreTallySnapshotBytes);
    EXPECT_EQ(again, bytes);
    // A row count no tally has is refused.
    bytes[15] = 11;
    EXPECT_EQ(BtlScoreTally_Load(bytes.data(), bytes.size()), 0u);
}

}  // namespace
