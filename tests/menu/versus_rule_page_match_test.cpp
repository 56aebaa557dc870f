// The versus-CPU rule page in the running game, played at the keyboard: the
// main menu's versus CPU opens it; back returns to the menu without a match;
// opened again, the rounds and the time limit changed and its leave-options
// item chosen, the controller select asks for one player (cancelling it
// returns to the menu), and once a side is taken the game goes to character
// select and the fight's rules (BtlRule_Setup) carry the new rounds and time.
#include <gtest/gtest.h>

#include <string>

#include "battle/loop/round_intro.h"
#include "battle/records/battle_rule.h"
#include "chara/state/battle_flow_state.h"
#include "input/player_pad.h"
#include "menu/main_menu.h"
#include "menu/options_scene.h"
#include "menu/system_setting_record.h"
#include "scene/pad_select.h"
#include "scene/option_page.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/temp_folder.h"

namespace {

constexpr int64_t kToRuleFight = 3000;
constexpr int32_t kRuleVersusItem = 1;
constexpr int32_t kRuleVersusCpu = 1;

bool RuleInScene(int32_t scene) { return g_SceneState.scene == scene; }
bool RuleFighting() { return RuleInScene(kSceneBattle) && BtlRoundFlow_IsPastFadeIn() && g_BtlRoundIntroState == 0; }
bool RulePageOpen() {
    return MainMenu_State() == kMainMenuOptionPage && OptionsScene_GetOpenPageKind() == kOptionPageVersusCpu &&
           OptionsScene_State() == kOptionsPage;
}

bool PadSelectChoosing() {
    return MainMenu_State() == kMainMenuPadSelect && PadSelect_Get().state == kPadSelectChoosing;
}

void RuleTap(GameRun& game, const std::string& key, int frames = 10) {
    game.Input("1 key " + key + "\n3 key -\n");
    for (int i = 0; i < frames; ++i) game.Step();
}

TEST(VersusRulePageMatch, BackReturnsToTheMenuAndTheLeaveItemStartsAFightUnderTheNewRules) {
    const TempFolder temp{"talvorin-versus-rules"};
    const int status = GameRun::Play({{}, temp.Path() / "user", "", 1}, [](GameRun& game) {
        game.WalkToMode("key J", "key S", kRuleVersusItem, -1);
        for (int i = 0; i < kRuleVersusCpu; ++i) RuleTap(game, "S");
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(RulePageOpen, 120)) << "main menu state " << MainMenu_State();
        for (int i = 0; i < 6; ++i) game.Step();
        RuleTap(game, "K", 30);
        EXPECT_EQ(MainMenu_State(), kMainMenuInput) << "back leaves for the menu";
        EXPECT_TRUE(RuleInScene(kSceneMainMenu));

        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(RulePageOpen, 120));
        for (int i = 0; i < 6; ++i) game.Step();
        // Item 2: rounds 2 -> 3; item 3: time kind 2 -> 1.
        RuleTap(game, "S");
        RuleTap(game, "S");
        RuleTap(game, "D");
        RuleTap(game, "S");
        RuleTap(game, "A");
        EXPECT_EQ(SystemSetting_Live().Byte(kSetVersusRounds), 3) << "stored at once";
        EXPECT_EQ(SystemSetting_Live().Byte(kSetVersusTime), 1);
        for (int i = 0; i < 3; ++i) RuleTap(game, "W");
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(PadSelectChoosing, 120)) << "main menu state " << MainMenu_State();
        EXPECT_EQ(PadSelect_Get().mode, kPadSelectOneSide);
        RuleTap(game, "K", 30);
        EXPECT_EQ(MainMenu_State(), kMainMenuInput) << "cancel leaves the controller select for the menu";
        EXPECT_TRUE(RuleInScene(kSceneMainMenu));

        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(RulePageOpen, 120));
        for (int i = 0; i < 6; ++i) game.Step();
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil(PadSelectChoosing, 120));
        RuleTap(game, "J");
        RuleTap(game, "J");
        ASSERT_TRUE(game.StepUntil([] { return RuleInScene(kSceneCharaSelect); }, 600)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_BtlModeInfo.playKind, kPlayKindVersusCpu);
        EXPECT_EQ(g_PlayerPadTable.pad[0], 0) << "the keyboard's pad plays side 1";
        game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
        ASSERT_TRUE(game.StepUntil(RuleFighting, kToRuleFight)) << "scene " << g_SceneState.scene;
        EXPECT_EQ(g_BtlModeInfo.ruleWords[kRuleRounds], 3);
        EXPECT_EQ(g_BtlModeInfo.ruleWords[kRuleTimeKind], 1);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
