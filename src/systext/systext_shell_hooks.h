// The system texts' part in the game's life, handed to the shell in one
// table: the frame step runs KeyGuide_FrameUpdate each frame, rebuilds the
// glyph set with GlyphSet_UpdateFromDevice and answers its two-player
// keyboard query from the key-guide settings.
#pragma once

#include "shell/shell_hooks.h"

ShellHooks Systext_ShellHooks();
