// A person leaves a fight through the pause menu, and the battle lets go of
// what it held: both fighters' data sets and scripts, the CPU controller's
// script and reader, every effect object and the talk engine. A second fight
// loads them again and plays. On the way character select hands the
// player's profile to the person's side. (How memory and open files hold over many
// matches is measured by bench/battle/match_soak_bench.)
#include <gtest/gtest.h>

#include <string>

#include "battle/loop/round_intro.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/cpu/cpu_com.h"
#include "chara/effects/effect_manager.h"
#include "chara/state/battle_flow_state.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_data_services.h"
#include "shell/scene_state.h"
#include "sprite/chara_data_set.h"
#include "sprite/script_table_readers.h"
#include "support/game_run.h"
#include "support/temp_folder.h"
#include "talk/talk_entry.h"

namespace {

constexpr int64_t kToFight = 3000;
constexpr int64_t kMenuFrames = 90;
constexpr int64_t kFightFrames = 300;

bool InScene(int32_t scene) { return g_SceneState.scene == scene; }
bool Fighting() {
    return InScene(kSceneBattle) && g_SceneEntered == kEnteredNone && BtlRoundFlow_IsPastFadeIn() &&
           g_BtlRoundIntroState == 0 && BtlPause_GetKind() == kBtlPauseNone;
}
bool MenuTakesInput() {
    const CBtlPauseMenu* menu = BtlPauseMenu_Get();
    return menu && menu->phase == kPausePhaseActive && menu->inputActive;
}
bool FighterLoaded(int32_t side) { return CharaDataSetTable_Get(side)->data.patterns != nullptr; }

void Press(GameRun& game, const std::string& key, int frames) {
    game.Input("1 key " + key + "\n4 key -\n");
    for (int i = 0; i < frames; ++i) game.Step();
}

// From character select: player 1 takes the first fighter, the CPU its own,
// and the fight runs a few seconds.
void ChooseAndFight(GameRun& game) {
    game.Input("1 key J\n5 key -\n40 key J\n44 key -\n80 key J\n84 key -\n");
    ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;
    for (int64_t frame = 0; frame < kFightFrames; ++frame) game.Step();
}

TEST(BattleRelease, LeavingAFightFreesWhatTheBattleHeldAndTheNextFightLoadsItAgain) {
    const TempFolder user{"talvorin-battle-release"};
    const int status = GameRun::Play({{}, user.Path(), {}, 3}, [](GameRun& game) {
        ASSERT_TRUE(game.WalkToMode("key J", "key S", 1, 1));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // The player's profile as the save keeps it: character select
            // hands it to the side the person plays; the CPU's side plays
            // as a guest.
            g_PlayerProfileBlock[100] = uint8_t(0x5A + round);
            ChooseAndFight(game);
            EXPECT_EQ(g_PlayerResultSides[0].block[100], uint8_t(0x5A + round));
            EXPECT_EQ(g_PlayerResultSides[1].block[100], 0);
            EXPECT_EQ(g_PlayerResultSides[0].isGuest, 0u);
            EXPECT_EQ(g_PlayerResultSides[1].isGuest, 1u);
            EXPECT_EQ(g_PlayerResultSides[1].loaded, 1u);
            ASSERT_TRUE(FighterLoaded(0) && FighterLoaded(1));
            ASSERT_TRUE(CBtlCom_Get(1)->loaded) << "the CPU side plays from its script";

            // START, then up to the last item (Character Select, then Main
            // Menu), decide and confirm.
            Press(game, "Return", 0);
            ASSERT_TRUE(game.StepUntil(MenuTakesInput, kMenuFrames));
            Press(game, "W", 8);
            if (round == 0) Press(game, "W", 8);
            Press(game, "J", 16);
            Press(game, "J", 0);
            const int32_t next = round == 0 ? kSceneCharaSelect : kSceneTitle;
            ASSERT_TRUE(game.StepUntil([next] { return InScene(next); }, kMenuFrames)) << g_SceneState.scene;
            game.Step();

            for (int32_t side = 0; side < 2; ++side) EXPECT_FALSE(FighterLoaded(side)) << "side " << side;
            for (int32_t slot = 0; slot < kComSlotCount; ++slot) {
                EXPECT_FALSE(CBtlCom_Get(slot)->loaded) << "CPU slot " << slot;
                EXPECT_EQ(CBtlCom_Get(slot)->reader, nullptr) << "CPU slot " << slot;
            }
            EXPECT_EQ(g_BtlEffectList.count, 0);
            EXPECT_EQ(g_BtlEffectListSaved.count, 0);
            EXPECT_EQ(Talk_Engine(), nullptr);
        }
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
