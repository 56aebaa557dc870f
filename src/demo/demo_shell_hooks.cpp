#include "demo/demo_shell_hooks.h"

#include "demo/demo_battle.h"
#include "demo/demo_menu.h"
#include "demo/demo_music.h"
#include "demo/demo_picture.h"

namespace {
// The picture goes first, only onto an empty list; the menu piece lies over
// it, and only over it: the scenes of the play draw their own screens.
// The demo follows the scenes here, after the frame's scene ran.
void QueueDemo() {
    DemoBattle_Step();
    if (Demo_QueuePictureIfIdle()) DemoMenu_Draw();
}

void ReleaseDemo() {
    Demo_ReleasePicture();
    DemoMenu_Release();
}
}  // namespace

ShellHooks Demo_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "demo";
    hooks.loadGlobalResources = DemoMusic_Start;
    hooks.flushScreen = QueueDemo;
    hooks.teardownDevice = ReleaseDemo;
    return hooks;
}
