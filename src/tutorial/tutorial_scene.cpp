/*
 * Passes the tutorial scene's calls on to the one global loader, g_TutorialLoader, which holds the
 * state between them. TutorialScene_Begin writes the loader's settings before starting it. Once a
 * lesson is chosen, TutorialScene_ApplySelection turns the choice into loaded fighters.
 */
#include "tutorial/tutorial_scene.h"

#include "charaselect/battle_data_load.h"
#include "chara/state/battle_flow_state.h"
#include "platform/os/log.h"
#include "tutorial/lesson_data_set.h"
#include "tutorial/tutorial_loader.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_menu_screen.h"

namespace {
constexpr int32_t kSceneLayer = 10;
}  // namespace

void TutorialScene_Begin() {
    TutorialLoader& loader = g_TutorialLoader;
    loader.Kind = kTutorialKindTutorial;
    loader.Layer = kSceneLayer;
    loader.Mode = kTutorialRunLessons;
    loader.OverlayType = kTutorialOverlayBackground;
    loader.SkipMenu = 0;
    loader.Begin();
}

int32_t TutorialScene_Step() {
    g_TutorialLoader.Step();
    return g_TutorialLoader.Result;
}

int32_t TutorialScene_Phase() { return g_TutorialLoader.State; }

void TutorialScene_Draw() { g_TutorialLoader.DrawLoading(); }

void TutorialScene_Release(int32_t keepNothing) { g_TutorialLoader.Release(keepNothing); }

void TutorialScene_ApplySelection() {
    // This comes first because it sets up the two sides whose fighters are loaded below.
    TutorialMenu_ApplySelection();
    Log_Line("tutorial: lesson %u", g_TutorialManager.lessonIndex);
    CharaSel_ReleaseBattleData();
    const CharaSelLoadResult load = CharaSel_LoadBattleData(g_BtlModeInfo.playKind);
    // On failure the battle data is released again and CharaSel_FinishBattleData is not reached.
    if (!load.ok) {
        Log_Line("tutorial: the lesson's fighters did not load: %s", load.message.c_str());
        CharaSel_ReleaseBattleData();
        return;
    }
    CharaSel_FinishBattleData();
}
