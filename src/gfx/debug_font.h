// The built-in 5 x 7 debug font: 102 glyphs for the character codes 32 to
// 133 in a 256 x 256 texture, cells 8 pixels wide and 10 high, 32 to a row.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

constexpr int32_t kDebugFontFirstChar = 32;
constexpr int32_t kDebugFontGlyphs = 102;

void DxDebugFont_Create();
void DxDebugFont_Release();
DxTexHandle DxDebugFont_GetTexture();
// The cell origin of a character (32 and above) in texture coordinates;
// (0, 0) without a texture.
void DxDebugFont_GetCell(int32_t character, float* u, float* v);
// Writes one glyph's 5 x 7 pixels as 32-bit words (0xFFFFFFFF set, 0 clear),
// rows pitch bytes apart.
void DxDebugFont_DrawGlyph(int32_t glyph, void* destination, int32_t pitch);
