// The way the running-game talk tests take into single play: the user
// folder's language, then from the boot through the main menu to a normal
// battle with Kesra in her first colour, talks sending their pages by
// themselves and frames nobody looks at left undrawn.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "boot/mode_start.h"
#include "menu/main_menu.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "talk/talk_services.h"

// Frames the test does not look at are not drawn.
inline void TalkWalk_Undrawn() { g_FrameLoop.skipMode = kSkipDrawAndPace; }

// The run's options: a user folder whose settings choose the language
// ("English", "Japanese").
inline GameRunOptions TalkWalk_Options(const std::filesystem::path& root, const std::string& language) {
    GameRunOptions options;
    options.userFolder = root / "user";
    std::filesystem::create_directories(options.userFolder / "Save");
    std::ofstream(options.userFolder / "Save" / "zevor.ini") << "[System]\r\nLanguage=" << language << "\r\n";
    return options;
}

// From the boot to character select of a normal battle, Kesra and her first
// colour chosen by the scripted keys; the battle follows.
inline void TalkWalk_ChooseKesra(GameRun& game) {
    g_TalkMessageOptions.autoSetting = 0;
    g_TalkMessageOptions.unattended = true;
    ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneBoot; }, 2000));
    for (int32_t i = 0; i < 400 && !(g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput);
         ++i) {
        game.Input("1 key J\n3 key\n");
        for (int32_t frame = 0; frame < 10; ++frame) {
            TalkWalk_Undrawn();
            game.Step();
        }
    }
    ASSERT_EQ(g_SceneState.scene, kSceneMainMenu);
    MainMenu_Release();
    MainMenu_StartByKey("NormalBattle", 0);
    game.Input("1 key J\n3 key\n40 key J\n43 key\n80 key J\n83 key\n");
}
