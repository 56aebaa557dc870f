#include "demo/demo_music.h"

#include "platform/gpu/window.h"
#include "sound/bgm_player.h"
#include "sound/sound_output.h"

void DemoMusic_Start() {
    AudioDeviceConfig config;
    config.headless = GpuVideo_IsHeadless();
    Sound_Init(config);
    // The title is no attract scene: its music is heard.
    DemoSceneFlag = 0;
    if (Bgm_Load(kDemoBgmNo)) Bgm_Play();
}

void DemoMusic_Stop() { Sound_Shutdown(); }
