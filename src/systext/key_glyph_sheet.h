// The keyboard glyph texture "grpdat/System/key_glyph00": the key caps that
// keyboard guides draw, loaded once and handed to the drawer
// (SysText_SetKeyGlyphTexture). The pad marks come with the window skin's
// button sheets.
#pragma once
#include "gfx/dx_texture.h"

// 1 when the sheet is loaded (a missing sheet leaves keyboard guides empty).
int KeyGlyphSheet_Load();
// Releases it and clears the drawer's texture.
void KeyGlyphSheet_Release();
// The sheet; null when it is not loaded.
DxTexHandle KeyGlyphSheet_Get();
