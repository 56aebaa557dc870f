// What the customize scene's whole-game tests share: where the scene stands,
// waiting for a sub-menu to take input, keys pressed at the keyboard, frames
// let pass, screenshots, and the way back from the top menu to the main
// menu, whose auto-save has then written.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "menu/main_menu.h"
#include "menu/single/single_colour_select.h"
#include "menu/single/single_menu.h"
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

// The single-player menu's pictures and the colour preview come from loader
// threads, which a loaded machine leaves far behind the unpaced frames: the
// waits for them allow this many frames.
constexpr int64_t kThreadWaitFrames = 6000;

// From the main menu, `placesUp` places above Single Player: Single Player,
// where START on the grid's first fighter opens her colour select on her
// favourite colour; true once its preview has loaded.
inline bool OpenSingleColourSelect(GameRun& game, int32_t placesUp) {
    for (int32_t i = 0; i < placesUp; ++i) Key(game, "W");
    Key(game, "J");
    const bool idle = game.StepUntil(
        [] {
            const CSingleMenuCS* m = SingleMenu_Get();
            return m && m->outer == kSingleRunning && m->sub == kSingleGrid && m->phase == kSinglePhaseIdle;
        },
        kThreadWaitFrames);
    if (!idle) return false;
    Settle(game, 60);
    Key(game, "Return");
    return game.StepUntil([] { return SingleMenu_Get()->sub == kSingleColour; }, 120) &&
           game.StepUntil([] { return SingleMenu_Get()->shared.previews[0].state.load() == kSinglePreviewLoaded; },
                          kThreadWaitFrames);
}
