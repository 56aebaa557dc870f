#include "demo/demo_shell_hooks.h"

#include "demo/demo_menu.h"
#include "demo/demo_music.h"
#include "demo/demo_picture.h"
#include "shell/scene_state.h"
#include "shell/scene_switcher.h"

namespace {
void ReleaseDemo() {
    Demo_ReleasePicture();
    DemoMenu_Release();
}
}  // namespace

// The picture goes first, onto the empty list; the menu piece lies over it.
int32_t Demo_Scene() {
    if (g_SceneEntered != 0) {
        g_SceneEntered = 0;
        DemoMusic_Start();
    }
    Demo_QueuePictureIfIdle();
    DemoMenu_Draw();
    return 1;
}

ShellHooks Demo_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "demo";
    hooks.loadGlobalResources = [] { SceneProc_Register(kSceneBoot, Demo_Scene); };
    hooks.teardownDevice = ReleaseDemo;
    return hooks;
}
