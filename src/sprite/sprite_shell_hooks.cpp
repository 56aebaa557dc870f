#include "sprite/sprite_shell_hooks.h"

#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"

namespace {
// Cell textures are rebuilt from the cut pages after a reset rather than
// trusted to have survived it.
bool ClearAfterReset() {
    Kdx6Draw_CacheClear();
    return true;
}
}  // namespace

ShellHooks Sprite_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "sprite";
    hooks.flushScreen = Screen_InstallDrawCallbacks;
    hooks.frameReleases = Kdx6Draw_CacheTick;
    hooks.resetDevice = ClearAfterReset;
    return hooks;
}
