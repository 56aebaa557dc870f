#include "demo/demo_shell_hooks.h"

#include "demo/demo_battle.h"
#include "demo/demo_menu.h"
#include "demo/demo_music.h"
#include "demo/demo_picture.h"

namespace {
// The picture goes first, only onto an empty list; the menu piece lies over
// it, and only over it. Both stand in for the scenes that have no screen of
// their own yet, until the demo hands the game to the play: from then on
// the scenes draw their own screens, and a frame between two of them that
// draws nothing stays dark rather than flashing the picture.
// The demo follows the scenes here, after the frame's scene ran.
void QueueDemo() {
    const bool playing = DemoBattle_Started();
    DemoBattle_Step();
    if (!playing && Demo_QueuePictureIfIdle()) DemoMenu_Draw();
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
