// What the customize scene's whole-game tests share: where the scene stands,
// waiting for a sub-menu to take input, keys pressed at the keyboard, frames
// let pass, screenshots, and the way back from the top menu to the main
// menu, whose auto-save has then written.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "menu/main_menu.h"
#include "playercard/customize/customize_scene.h"
#include "replay/save/system_save_flow.h"
#include "shell/scene_state.h"
#include "support/game_run.h"

inline CustomizeSceneView Scene() { return CustomizeScene_View(); }

inline bool Showing(GameRun& game, int32_t kind) {
    return game.StepUntil([kind] { return Scene().state == kCustomizeActive && Scene().currentKind == kind; }, 600);
}

inline void Key(GameRun& game, const std::string& key) { game.Press("key " + key); }

inline void Settle(GameRun& game, int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) game.Step();
}

inline void Shot(GameRun& game) {
    game.Screenshot();
    game.Step();
}

// From the top menu: back, and on out of the scene; true once the main menu
// takes input again with its save written.
inline bool LeaveCustomize(GameRun& game) {
    Key(game, "K");
    Key(game, "K");
    return game.StepUntil([] { return g_SceneState.scene == kSceneMainMenu && !Scene().exists; }, 200) &&
           game.StepUntil([] { return !SaveDataFlow_IsBusy() && MainMenu_State() == kMainMenuInput; }, 600);
}
