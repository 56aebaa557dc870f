#include "sprite/sprite_shell_hooks.h"

#include "shell/frame_step.h"
#include "shell/hook_call.h"
#include "shell/main_loop.h"
#include "shell/startup.h"
#include "sprite/kdx6_cell_cache.h"

namespace {
// The hooks registered before ours, which ours run first (or last, on the
// way down).
void (*g_loadGlobalResources)() = nullptr;
void (*g_releaseGlobalResources)() = nullptr;
void (*g_frameReleases)() = nullptr;
bool (*g_resetDevice)() = nullptr;

void LoadGlobalResources() {
    Hook_Call(g_loadGlobalResources);
    Kdx6Draw_CacheEnable();
}

void ReleaseGlobalResources() {
    Kdx6Draw_CacheClear();
    Hook_Call(g_releaseGlobalResources);
}

void FrameReleases() {
    Hook_Call(g_frameReleases);
    Kdx6Draw_CacheTick();
}

// Cell textures are rebuilt from the cut pages after a reset rather than
// trusted to have survived it.
bool ResetDevice() {
    if (!Hook_Ask(g_resetDevice, true)) return false;
    Kdx6Draw_CacheClear();
    return true;
}
}  // namespace

void Sprite_RegisterShellHooks() {
    g_loadGlobalResources = g_StartupHooks.loadGlobalResources;
    g_StartupHooks.loadGlobalResources = LoadGlobalResources;
    g_releaseGlobalResources = g_StartupHooks.releaseGlobalResources;
    g_StartupHooks.releaseGlobalResources = ReleaseGlobalResources;
    g_frameReleases = g_FrameServices.frameReleases;
    g_FrameServices.frameReleases = FrameReleases;
    g_resetDevice = g_DisplayHooks.resetDevice;
    g_DisplayHooks.resetDevice = ResetDevice;
}
