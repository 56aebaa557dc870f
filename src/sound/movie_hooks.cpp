/*
 * Connects the movie player to the sound output, the frame step, the display reset and the global
 * release by filling their function pointers. The release entry is chained: the movie is destroyed
 * first, then the function that held the entry before is called.
 */
#include "sound/movie_hooks.h"

#include <algorithm>

#include "gfx/dx_movie.h"
#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "sound/bgm_player.h"
#include "sound/sound_buffer.h"
#include "sound/sound_device.h"

namespace {
void (*g_releaseGlobalResources)() = nullptr;

// Passed as a function, so the output is looked up at each call and is null while no sound device
// exists.
AudioDevice* SoundOutput() {
    CDSoundDevice* device = Sound_GetDevice();
    return device ? device->output.get() : nullptr;
}

// The music volume is the one the options last gave the BGM player.
void RestartMovie() { DxMovie_RestartAfterReset(Snd_VolumeToDb(std::clamp(Bgm_GetVolume(), 0, 10000))); }

void ReleaseGlobalResources() {
    DxMovie_Destroy();
    Hook_Call(g_releaseGlobalResources);
}
}  // namespace

void Movie_Register() {
    DxMovie_SetAudioOutput(SoundOutput);
    g_FrameServices.movieUpdate = [] { DxMovie_IsPlaying(); };
    g_FrameServices.moviePlaying = [] { return DxMovie_GetPlayingFlag() != 0; };
    g_DisplayHooks.restartMovie = RestartMovie;
    g_releaseGlobalResources = g_StartupHooks.releaseGlobalResources;
    g_StartupHooks.releaseGlobalResources = ReleaseGlobalResources;
}
