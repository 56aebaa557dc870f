/*
 * Reads the pad for the online menus, from the owner pad or, in the replay list, from all pads,
 * and supplies the shared cursor sound and text scale. The scene is tested on each read, so a
 * scene change takes effect at once.
 */
#include "online/dialogs/menu_input.h"

#include "input/input_lock.h"
#include "input/pad_state.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "sound/se_list_script.h"
#include "sound/sound_effect_manager.h"

namespace {

constexpr int32_t kMoveSound = 150;

int32_t g_ownerPad = 0;

bool InReplayList() { return g_SceneState.scene == kSceneReplayList; }

}  // namespace

int32_t NetMenuInput_OwnerPad() { return g_ownerPad; }

void NetMenuInput_SetOwnerPad(int32_t pad) { g_ownerPad = pad; }

void NetMenuInput_Read(PadState& view) {
    if (!InReplayList()) {
        PadState_GetPadBase(view, g_ownerPad);
        return;
    }
    // Cleared first, so a held lock leaves an empty view and not the last frame's input.
    PadState_Init(view);
    if (PadInputLock_Current() <= 0) PadState_MergeAll(view, g_MenuPadInput, kPadDirRepeat);
}

void NetMenuInput_ReadLocked(PadState& view) {
    if (InReplayList()) {
        PadState_GetAnyPad(view);
        return;
    }
    PadState_GetPad(view, g_ownerPad, 0);
}

void NetMenu_PlayMoveSound() { SoundEffect_GetManager().Play(kNormalSeListName, kMoveSound); }

int32_t NetText_LanguageScaleOf(int32_t language) {
    switch (language) {
        case 1:
        case 5:
        case 6:
        case 7:
        case 8:
            return 100;
        case 2:
        case 3:
        case 4:
            return 130;
        // Takes language 0 as well as numbers outside the known range.
        default:
            return 150;
    }
}

int32_t NetText_LanguageScale() { return NetText_LanguageScaleOf(g_DisplaySettings.Language); }
