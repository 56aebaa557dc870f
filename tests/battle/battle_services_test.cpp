// The battle's start (as the game runs it, through the harness) fills the
// boot's battle entries and the cockpit's entries of the parts that exist,
// so a CPU match's second round shows the second-round label.
#include <gtest/gtest.h>

#include <string>

#include "battle/hud/cockpit.h"
#include "battle/hud/cockpit_round_info.h"
#include "battle/hud/cockpit_services.h"
#include "battle/records/battle_rule.h"
#include "battle/records/win_marks.h"
#include "boot/boot_services.h"
#include "scene/sys_string.h"
#include "sound/sync_rand.h"
#include "sprite/chara_data_set.h"
#include "support/battle_harness.h"

namespace {

constexpr int32_t kFrameLimit = 36000;

TEST(BattleServicesTest, TheBattlesStartFillsTheBootsBattleEntries) {
    Boot_SetServices(BootServices{});
    BattleHarness battle{BattleHarnessOptions{}};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    const BootBattleServices& s = g_BootServices.battle;
    EXPECT_EQ(s.setupRules, &BtlRule_Setup);
    ASSERT_NE(s.isNormalBattleEx, nullptr);
    ASSERT_NE(s.resetSideInfo, nullptr);
    ASSERT_NE(s.copyCharaShortName, nullptr);
    char name[16] = {};
    EXPECT_STREQ(s.copyCharaShortName(0, name, sizeof name), "kesra");
    char tight[3] = {};
    EXPECT_STREQ(s.copyCharaShortName(1, tight, sizeof tight), "om") << "cut to the buffer";
    EXPECT_EQ(s.copyCharaShortName(999, name, sizeof name), nullptr) << "no such character";
    Boot_SetServices(BootServices{});
}

// A colour past the custom ones on a character without a custom table draws
// eight part colours for each of the four colour records from the battle's
// generator; colours below them and sets without a character draw none.
TEST(BattleServicesTest, RandomPartColoursComeFromTheBattlesGenerator) {
    BattleHarness battle{BattleHarnessOptions{}};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    const struct {
        int32_t character, colour, draws;
    } cases[] = {
        {0, kFirstCustomColour, 32},
        {0, kFirstCustomColour + 5, 32},
        {0, kFirstCustomColour - 1, 0},
        {-1, kFirstCustomColour, 0},
    };
    for (const auto& c : cases) {
        CCharaDataSet set;
        set.character = c.character;
        set.palette.colour = c.colour;
        const int32_t before = SyncRand_Global().drawCount;
        set.CreateTextures(false);
        EXPECT_EQ(SyncRand_Global().drawCount - before, c.draws) << c.character << " colour " << c.colour;
    }
}

TEST(BattleServicesTest, TheSecondRoundOfACpuMatchShowsTheSecondRoundLabel) {
    BtlCockpit_SetServices({});
    BattleHarnessOptions options;
    options.chara[1] = 1;
    options.rounds = 2;
    BattleHarness battle{options};
    ASSERT_TRUE(battle.Ready()) << battle.Error();
    const BtlCockpitServices& s = BtlCockpit_Services();
    EXPECT_EQ(s.systemWord, &SysString_Get);

    int32_t frames = 0;
    auto roundIndex = [] { return g_BtlWinMarks.roundWords[kWinWordRoundIndex]; };
    for (; frames < kFrameLimit && roundIndex() == 0; ++frames) battle.Step();
    ASSERT_EQ(roundIndex(), 1) << "the match reached its second round";
    // The round's intro feeds the cockpit as it plays.
    for (int32_t intro = 0; intro < 60; ++intro) battle.Step();
    const CBattleCockpit* cockpit = BtlCockpit_Get();
    ASSERT_NE(cockpit, nullptr);
    EXPECT_EQ(g_BtlWinMarks.historyCount, 1);
    EXPECT_EQ(cockpit->info->roundLabel, 1) << "the label of the second round";
    BtlCockpit_SetServices({});
}

}  // namespace
