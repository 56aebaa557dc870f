#include "demo/demo_music.h"

#include "platform/gpu/window.h"
#include "shell/hook_call.h"
#include "shell/startup.h"
#include "sound/bgm_player.h"
#include "sound/sound_output.h"

namespace {
void (*g_loadGlobalResources)() = nullptr;
void (*g_releaseGlobalResources)() = nullptr;

void StartMusic() {
    Hook_Call(g_loadGlobalResources);
    AudioDeviceConfig config;
    config.headless = GpuVideo_IsHeadless();
    Sound_Init(config);
    // The title is no attract scene: its music is heard.
    DemoSceneFlag = 0;
    if (Bgm_Load(kDemoBgmNo)) Bgm_Play();
}

void StopMusic() {
    Sound_Shutdown();
    Hook_Call(g_releaseGlobalResources);
}
}  // namespace

void DemoMusic_Register() {
    g_loadGlobalResources = g_StartupHooks.loadGlobalResources;
    g_StartupHooks.loadGlobalResources = StartMusic;
    g_releaseGlobalResources = g_StartupHooks.releaseGlobalResources;
    g_StartupHooks.releaseGlobalResources = StopMusic;
}
