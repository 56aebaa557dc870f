// Training in the running game, as "--mode training" starts it: the demo
// walks through the title into a training battle of the default fighters,
// and a scripted pad on the player's side plays it from there.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "battle/loop/round_intro.h"
#include "battle/pause_menu/pause_menu.h"
#include "chara/objects/object_pools.h"
#include "chara/state/battle_flow_state.h"
#include "menu/menu_demo.h"
#include "shell/scene_state.h"
#include "sprite/script_table_readers.h"
#include "support/game_run.h"
#include "training/training_menu.h"

namespace training_game {

constexpr int64_t kToFight = 4000;
constexpr int64_t kMenuFrames = 120;

// The training round is under way: set up, faded in and not held.
inline bool Fighting() {
    return g_SceneState.scene == kSceneBattle && g_SceneEntered == kEnteredNone && g_BtlModeInfo.IsTrainingBattle() &&
           BtlRoundFlow_IsPastFadeIn() && BtlPause_GetKind() == kBtlPauseNone;
}

// The round is set up and its opening runs: the menu can open.
inline bool RoundRunning() {
    return g_SceneState.scene == kSceneBattle && g_SceneEntered == kEnteredNone && g_BtlRoundFlowRecord.phase != 0 &&
           BtlPause_GetKind() == kBtlPauseNone;
}

inline CBtlTrainingMenu* Menu() { return TrainingMenu_Get(); }
inline bool MenuTakesInput() { return Menu() && Menu()->phase == kTrainingPhaseActive && Menu()->inputActive; }

// The command line's training: the demo starts it and is then turned off.
inline void StartTraining() {
    MenuDemo_SetModeKey("TrainingQuick", false);
    MenuDemo_SetEnabled(true);
}

inline void ReachFight(GameRun& game) {
    ASSERT_TRUE(game.StepUntil(Fighting, kToFight)) << "scene " << g_SceneState.scene;
    MenuDemo_SetEnabled(false);
}

// One press of `button` on pad 1 (held 3 frames), and `frames` frames.
inline void Press(GameRun& game, const std::string& button, int frames = 8) {
    game.Input("1 pad1 " + button + "\n1 pad2\n4 pad1\n");
    for (int i = 0; i < frames; ++i) game.Step();
}

inline void OpenMenu(GameRun& game) {
    Press(game, "start", 0);
    ASSERT_TRUE(game.StepUntil(MenuTakesInput, kMenuFrames)) << "the training menu did not open";
}

}  // namespace training_game
