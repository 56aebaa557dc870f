/*
 * Runs the sound's share of each display frame and each battle frame. g_battleOpen keeps the tail
 * from stepping the fades during a battle, but SoundBattle_EndFrame steps them without looking at
 * it, so the battle must be opened before its first frame or the fades would run twice.
 */
#include "sound/sound_frame.h"

#include <cstdint>

#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/scene_state.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_fades.h"
#include "sound/sound_history.h"
#include "sound/sound_settings.h"

namespace {
bool g_battleOpen = false;
uint8_t g_deferredClear = 0;
}  // namespace

void SoundFades_Step() {
    BgmFade_Step();
    if (SeFade_StepAll()) SoundSetting_ApplySeVolume();
}

void SoundFrame_DeferClear() { g_deferredClear = 1; }

bool SoundFrame_ClearDeferred() { return g_deferredClear != 0; }

void SoundFrame_Tail() {
    // Done before the hold test, so a deferred clear takes effect even in a held frame.
    if (g_deferredClear) {
        SoundEffect_ClearPending();
        g_deferredClear = 0;
    }
    // Plays queued before a hold stay queued and sound at the first tail after it.
    if (g_SceneState.scene == kSceneBattle && Hook_Ask(g_FrameServices.battleInputHold, false)) return;
    SoundEffect_Update();
    if (!g_battleOpen) SoundFades_Step();
}

void SoundBattle_Open() { g_battleOpen = true; }

void SoundBattle_Close() { g_battleOpen = false; }

bool SoundBattle_IsOpen() { return g_battleOpen; }

void SoundBattle_BeginFrame() {
    if (!SoundHistory_IsEnabled()) return;
    if (SoundHistory_IsResimulating())
        SoundHistory_AdvanceResimFrame();
    else
        SoundHistory_AdvanceLiveFrame();
}

void SoundBattle_EndFrame() {
    SoundFades_Step();
    if (SoundHistory_IsEnabled() && !SoundHistory_IsResimulating()) SoundEffect_PruneHistory();
}
