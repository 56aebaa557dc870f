// Page pixels of a cut-bitmap set: every cell's pixels converted once into the
// format of its page, and the palette texture whose rows the palette shader
// samples. Only pixels are made here, so loader threads can run it; the game
// thread turns them into textures.
#pragma once
#include "sprite/bmp_cut_file.h"

inline constexpr int kBmpCutPaletteRows = 64;

// palettes: count pointers to 256-entry palettes (null entries allowed); the
// given ones are cleaned in place (entry 0 black, other pure blacks 1, 1, 1).
// indexShader: the palette shader is available, so index pages stay A8.
// Once every page holds indices or colours, the cells' pixels are let go and
// a later call only remakes the palettes (the pages cannot change with them).
int PAni_BuildPagePixels(BmpCutImageSet* set, BmpCutPalette* const* palettes, int count, bool indexShader);
// 256 x 64 texels: palette i of the first half in row 2i, of the second half
// in row 2(i - count / 2) + 1; texel 0 of a row has alpha 0.
void PAni_MakePaletteTexturePixels(const BmpCutPalette* const* palettes, int count, PaletteTexture* texture);
int PAni_SetPalettePair(BmpCutImageSet* set, const BmpCutPalette* a, const BmpCutPalette* b);
