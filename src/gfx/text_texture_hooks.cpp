#include "gfx/text_texture_hooks.h"

#include "gfx/font_manager.h"
#include "shell/hook_call.h"
#include "shell/startup.h"

namespace {
// The hooks registered before ours: ours run after them on the way up and
// before them on the way down.
void (*g_loadGlobalResources)() = nullptr;
void (*g_releaseGlobalResources)() = nullptr;

void LoadGlobalResources() {
    Hook_Call(g_loadGlobalResources);
    GlyphList_Build();
}

void ReleaseGlobalResources() {
    GlyphList_Free();
    Hook_Call(g_releaseGlobalResources);
}
}  // namespace

void TextTexture_RegisterShellHooks() {
    g_loadGlobalResources = g_StartupHooks.loadGlobalResources;
    g_StartupHooks.loadGlobalResources = LoadGlobalResources;
    g_releaseGlobalResources = g_StartupHooks.releaseGlobalResources;
    g_StartupHooks.releaseGlobalResources = ReleaseGlobalResources;
}
