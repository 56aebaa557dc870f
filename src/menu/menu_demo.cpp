/*
 * Plays the game unattended, acting once before each scene frame: MenuDemo_BeforeScene logs a
 * scene change, then lets the current scene's step decide whether to act. Boot, title and
 * character select move on through a decide press written into the menu pads; the main menu is
 * released and the mode started directly. The counters are file-wide and keep their values between
 * calls.
 */
#include "menu/menu_demo.h"

#include "battle/records/chara_table.h"
#include "boot/mode_start.h"
#include "chara/state/battle_side_record.h"
#include "input/pad_input.h"
#include "input/pad_state.h"
#include "menu/boot_logo.h"
#include "menu/boot_sequence.h"
#include "menu/main_menu.h"
#include "menu/title_scene.h"
#include "platform/os/log.h"
#include "shell/scene_state.h"

namespace {
bool g_demoEnabled = false;
const char* g_modeKey = kMenuDemoModeKey;
bool g_pickFighters = false;
int32_t g_selectFrames = 0;
int32_t g_menuRestFrames = 0;
int32_t g_lastScene = kSceneNone;

// Each step of the way goes to the log, so a headless run can be followed.
void LogSceneChange(int32_t scene) {
    switch (scene) {
    case kSceneBoot: Log_Trace("demo: the boot logos"); return;
    case kSceneTitle: Log_Trace("demo: the title"); return;
    case kSceneMainMenu: Log_Trace("demo: the main menu"); return;
    case kSceneCharaSelect: Log_Trace("demo: character select"); return;
    case kSceneVsScreen:
        Log_Trace("demo: %s against %s; the VS screen",
                  BtlCharaTbl_GetNameShortText(g_BtlPlayerRecords[0].chara).c_str(),
                  BtlCharaTbl_GetNameShortText(g_BtlPlayerRecords[1].chara).c_str());
        return;
    case kSceneBattle: Log_Trace("demo: entering the battle"); return;
    case kSceneWinDemo: Log_Trace("demo: the battle is decided; the winner demo"); return;
    default: Log_Trace("demo: scene %d", scene); return;
    }
}

// Decide on pad 0 of the menu pads for this frame, as a player's press.
void PressDecide() {
    if (!g_MenuPadInput) return;
    PadRecord& record = g_MenuPadInput->pads[0];
    const uint32_t mask = PadState_DecideMask(*g_MenuPadInput);
    // The mask holds one bit per button: a mask of 5 marks buttons 0 and 2 as pressed and held.
    for (int32_t button = 0; button < kPadButtonCount; ++button)
        if (mask >> button & 1) record.buttons[button] = kPadPressed | kPadHeld;
}

void StepMainMenu() {
    // Another state restarts the count, so the 60 frames at rest must be unbroken; the 60th starts
    // the mode.
    if (MainMenu_State() != kMainMenuInput) {
        g_menuRestFrames = 0;
        return;
    }
    if (++g_menuRestFrames < kMenuDemoMainMenuFrames) return;
    g_menuRestFrames = 0;
    Log_Trace("demo: starting %s from the main menu", g_modeKey);
    // The mode starts without passing through the menu's leave state, so the menu is released here
    // first.
    MainMenu_Release();
    MainMenu_StartByKey(g_modeKey, 0);
}

void StepCharaSelect() {
    // Without g_pickFighters the count stands still; with it a press falls on every 30th call.
    if (!g_pickFighters || ++g_selectFrames < kMenuDemoSelectFrames) return;
    g_selectFrames = 0;
    PressDecide();
}
}  // namespace

void MenuDemo_SetEnabled(bool enabled) { g_demoEnabled = enabled; }

void MenuDemo_SetModeKey(const char* key, bool pickFighters) {
    // Only the pointer is kept, so the key text must outlive its use here.
    g_modeKey = key ? key : kMenuDemoModeKey;
    g_pickFighters = pickFighters;
}
bool MenuDemo_Enabled() { return g_demoEnabled; }

void MenuDemo_BeforeScene() {
    if (!g_demoEnabled) return;
    // This comes before the check below, so a change is logged even on a frame where the demo
    // holds back.
    if (g_SceneState.scene != g_lastScene) LogSceneChange(g_SceneState.scene);
    g_lastScene = g_SceneState.scene;
    if (g_SceneEntered != kEnteredNone) return;
    switch (g_SceneState.scene) {
    case kSceneBoot:
        // A logo already skipping gets no second press.
        if (g_BootScene.state == kBootStateLogos && BootLogo_CanSkip() && !g_BootLogo.skipping) PressDecide();
        if (g_BootScene.state == kBootStateMovie) PressDecide();
        return;
    case kSceneTitle:
        if (g_TitleScene.state == kTitleRunning && g_TitleScene.stateFrames >= kMenuDemoTitleFrames) PressDecide();
        return;
    case kSceneMainMenu: StepMainMenu(); return;
    case kSceneCharaSelect: StepCharaSelect(); return;
    default: return;
    }
}

void MenuDemo_Reset() {
    g_demoEnabled = false;
    g_modeKey = kMenuDemoModeKey;
    g_pickFighters = false;
    g_selectFrames = 0;
    g_menuRestFrames = 0;
    g_lastScene = kSceneNone;
}
