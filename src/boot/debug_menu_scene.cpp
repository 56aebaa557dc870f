#include "boot/debug_menu_scene.h"

#include "boot/boot_services.h"
#include "boot/debug_frame_data.h"
#include "boot/mode_start.h"
#include "chara/state/battle_flow_state.h"
#include "chara/state/battle_name_plates.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "input/pad_state.h"
#include "input/player_pad.h"
#include "shell/debug_menu.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_settings.h"

namespace {

// The current language's first font.
CBMFont* MenuFont() { return BMFont_Get(0); }

void ReadInput(DebugMenuInput* input) {
    PadState view;
    PadState_GetAnyPad(view);
    input->dir = view.dir.Changed() ? view.dir.newDir : 0;
    input->decide = PadState_CheckDecide(view, kPadTestPressed) != 0;
    const int32_t pad = Pad_AnyPadPressed(g_MenuPadInput);
    input->pad = pad < 0 ? 0 : pad;
}

void SetFontScale(int32_t xPercent, int32_t yPercent) {
    if (CBMFont* font = MenuFont()) {
        font->userScaleX = xPercent;
        font->userScaleY = yPercent;
    }
}

void DrawText(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer) {
    if (CBMFont* font = MenuFont()) font->DrawString(nullptr, x, y, text, colour, layer);
}

int32_t TextWidth(const char* text) {
    CBMFont* font = MenuFont();
    return font ? int32_t(font->GetStringWidth(text)) : 0;
}

void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, int32_t layer) {
    DrawList_AddSolidRect(nullptr, x, y, w, h, colour, layer, 0);
}

void AssignPads(const int32_t pads[2], const int32_t seconds[2], int32_t side) {
    for (int32_t i = 0; i < kPadPlayerCount; ++i) {
        g_PlayerPadTable.pad[i] = pads[i];
        g_PlayerPadTable.exempt[i] = seconds[i];
    }
    g_BtlModeInfo.side = side;
}

// The tutorial and skill training of the menu: the side's credit entry
// cleared and the rules set up for the play kind.
void PrepareDebugPlay(int32_t playKind) {
    const int32_t side = g_BtlModeInfo.side != 0 ? 1 : 0;
    g_BtlModeInfo.side = side;
    BtlPlayerName_ClearAll();
    SoundSetting_ApplyAll();
    Hook_Call(g_BootServices.credit.clearPlayerEntry, side);
    Hook_Call(g_BootServices.credit.setEntryMode, 1);
    g_BtlModeInfo.playKind = playKind;
    Hook_Call(g_BootServices.battle.setupRules);
}

void StartMode(int32_t subMode, int32_t) { SceneProc_StartMode(g_BtlModeInfo.side, kPlayKindSingle, -1, subMode, 1, -1, 0); }

// Scene 31: the fighters' frame-data items are filled as the menu is
// entered (the character table is loaded by then).
int32_t DebugMenuStep() {
    if (g_SceneEntered != 0) DebugFrameData_FillItems();
    return SceneProc_DebugMenu();
}

// Stands in for the boot scene when the command line asked for the menu.
int32_t EnterDebugMenu() {
    Scene_Change(kSceneDebugMenu, kEnteredJust);
    return 1;
}

}  // namespace

void DebugMenuScene_Register() {
    DebugMenuServices services;
    services.readInput = ReadInput;
    services.stopBgm = Bgm_Stop;
    services.setFontScale = SetFontScale;
    services.drawText = DrawText;
    services.textWidth = TextWidth;
    services.drawRect = DrawRect;
    services.assignPads = AssignPads;
    // No network-service requests exist yet: a wait finds nothing in flight.
    DebugMenu_SetServices(services);
    SceneProc_Register(kSceneDebugMenu, DebugMenuStep);
    if (DebugMenu_StartRequested()) SceneProc_Register(kSceneBoot, EnterDebugMenu);
}

void DebugMenuScene_FillSwitcherHooks(SceneSwitcherHooks* hooks) {
    hooks->debugMenuKind = DebugMenu_GetMode;
    hooks->prepareDebugPlay = PrepareDebugPlay;
    hooks->startMode = StartMode;
}
