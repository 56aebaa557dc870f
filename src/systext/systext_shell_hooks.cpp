/*
 * Fills the shell's hook table by value; the lambda reads the two-player setting at each call, so
 * later changes show.
 */
#include "systext/systext_shell_hooks.h"

#include "systext/key_glyph.h"
#include "systext/key_guide.h"

ShellHooks Systext_ShellHooks() {
    ShellHooks hooks;
    hooks.name = "systext";
    hooks.frame.keyGuideUpdate = KeyGuide_FrameUpdate;
    hooks.frame.glyphSetUpdate = GlyphSet_UpdateFromDevice;
    hooks.frame.twoPlayerKeyboardOption = [] { return int32_t(g_KeyGuideSettings.twoPlayerKeyboard); };
    return hooks;
}
