// From the main menu taking input to the replay list as a player goes:
// "Versus", then its "Replays", with key presses; and whether the list has
// opened and takes input.
#pragma once
#include "menu/main_menu.h"
#include "replay/list/replay_list_scene.h"
#include "shell/scene_state.h"
#include "support/game_run.h"

inline bool ReplayListTakesInput() {
    const ReplayListScene* list = ReplayList_Current();
    return g_SceneState.scene == kSceneReplayList && list && list->state == kRepListInput;
}

inline void WalkToReplayList(GameRun& game) {
    constexpr int32_t kTopVersus = 1;
    constexpr int32_t kSubReplays = 3;
    for (int32_t i = 0; i < 20 && MainMenuCursorPos != kTopVersus; ++i)
        game.Press(MainMenuCursorPos < kTopVersus ? "key S" : "key W");
    game.Press("key J");
    for (int32_t i = 0; i < kSubReplays; ++i) game.Press("key S");
    game.Press("key J");
}
