// The sample game's single-play courses, built from the staged game's own
// course files, character table and stage list with several seeds: each
// fighter's arcade course has four stages ending on a boss, no opponent
// comes back before every candidate was met, no stage shows twice in a row,
// and a course the file does not hold falls back to one stage.
#include <gtest/gtest.h>

#include <set>

#include "battle/records/player_record.h"
#include "battle/records/single_play_run.h"
#include "chara/state/battle_flow_state.h"
#include "sound/sync_rand.h"
#include "stage/stage_list.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kKesra = 0;
constexpr int32_t kOmbrel = 1;
constexpr int32_t kSampleCharacters = 2;

TEST(SampleCourseTest, EachFightersArcadeCourseFromTheSampleGame) {
    BattleHarnessOptions options;
    options.chara[1] = kOmbrel;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    ASSERT_EQ(BtlBg_LoadStageList(), 1);
    struct Case {
        int32_t chara;
        int32_t seed;
    };
    const Case cases[] = {{kKesra, 1}, {kKesra, 77}, {kKesra, 20261215}, {kOmbrel, 1}, {kOmbrel, 77}, {kOmbrel, 20261215}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character " << c.chara << ", seed " << c.seed);
        BTL_PLAYER_RECORD record;
        BtlPcInfo_Construct(record);
        record.chara = c.chara;
        g_BtlModeInfo.courseFlagA = g_BtlModeInfo.courseFlagB = 0;
        SyncRand_SeedGlobal(c.seed);
        ASSERT_EQ(BtlPcInfo_PrepareForMode(record), 1);
        ASSERT_EQ(record.stageCount, 4);
        EXPECT_NE(record.stageTable[3].boss, 0) << "the last stage is a boss";
        // Until the mirror match every other character is met exactly once.
        std::set<int32_t> met;
        for (int32_t i = 0; i < record.stageCount; ++i) {
            const BtlStageEntry& entry = record.stageTable[i];
            ASSERT_GE(entry.opponent, 0);
            ASSERT_LT(entry.opponent, kSampleCharacters);
            EXPECT_TRUE(BtlBg_StageExists(entry.background)) << "stage " << i << " on " << entry.background;
            if (i > 0) {
                EXPECT_NE(entry.background, record.stageTable[i - 1].background) << "stages " << i - 1 << ", " << i;
            }
            if (entry.opponent == c.chara) break;
            EXPECT_TRUE(met.insert(entry.opponent).second) << "opponent " << entry.opponent << " again at " << i;
        }
        EXPECT_EQ(met.size(), size_t(kSampleCharacters - 1)) << "the other fighter comes before the mirror match";
        // The boss rush is no course of the sample game: one stage instead.
        g_BtlModeInfo.courseFlagA = 1;
        EXPECT_EQ(BtlPcInfo_PrepareForMode(record), 0);
        EXPECT_EQ(record.stageTableLoaded, 1);
        EXPECT_EQ(record.stageCount, 1);
        g_BtlModeInfo.courseFlagA = 0;
    }
}

}  // namespace
