/*
 * Clears both demo flags first, then plays the track only if it loads.
 */
#include "demo/demo_music.h"

#include "shell/scene_state.h"
#include "sound/bgm_player.h"
#include "sound/sound_output.h"

void DemoMusic_Start() {
    g_SceneState.demoPlay = 0;
    Sound_SetDemoSceneFlag(0);
    if (Bgm_Load(kDemoBgmNo)) Bgm_Play();
}
