/*
 * Fills in the shell's hook table with the sound layer's loading, per-frame and movie work.
 * Loading installs the movie output and list services first, then reads the menu list, loads its
 * sounds and applies the effect volumes.
 */
#include "sound/sound_shell_hooks.h"

#include <algorithm>

#include "gfx/dx_movie.h"
#include "sound/bgm_player.h"
#include "sound/se_list_script.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"
#include "sound/sound_effect_manager.h"
#include "sound/sound_frame.h"
#include "sound/sound_settings.h"

namespace {
AudioDevice* SoundOutput() {
    CDSoundDevice* device = Sound_GetDevice();
    return device ? device->output.get() : nullptr;
}

// The music volume is the one the options last gave the BGM player.
void RestartMovie() { DxMovie_RestartAfterReset(Snd_VolumeToDb(std::clamp(Bgm_GetVolume(), 0, 10000))); }

void LoadGlobalResources() {
    DxMovie_SetAudioOutput(SoundOutput);
    SeList_InstallServices();
    // Without a device no list is loaded, but the movie output and the list services are already
    // installed.
    if (!Sound_GetDevice()) return;
    SoundEffect_LoadNormalSeList();
    SoundEffect_GetManager().ReloadList(kNormalSeListName);
    SoundSetting_ApplySeVolume();
}
}  // namespace

ShellHooks Sound_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "sound";
    hooks.loadGlobalResources = LoadGlobalResources;
    hooks.releaseGlobalResources = [] { DxMovie_Destroy(); };
    // The result is dropped: the call is made to update the playing flag that moviePlaying reads.
    hooks.frame.movieUpdate = [] { DxMovie_IsPlaying(); };
    hooks.frame.moviePlaying = [] { return DxMovie_GetPlayingFlag() != 0; };
    hooks.display.restartMovie = RestartMovie;
    hooks.sceneSwitcher.afterScene = SoundFrame_Tail;
    return hooks;
}
