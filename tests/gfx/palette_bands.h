// Palettes of the placed-band test effect: bands of the palette atlas (or
// textures of their own) filled with one colour, and world squares drawn
// from them, each moved right by its tag's world matrix.
#pragma once
#include <vector>

#include "gfx/palette_atlas.h"
#include "placed_quads.h"

inline constexpr const char* kBandedEffectFile = "Shader/banded_effect.txt";
inline constexpr const char* kBandedTechnique = "Banded";

// Rows of one colour (A8R8G8B8 in memory order: blue, green, red, alpha).
inline void FillPalette(DxTexHandle palette, uint32_t argb, int32_t rows) {
    std::vector<uint8_t> pixels(size_t(kDxPaletteAtlasWidth) * 4 * size_t(rows));
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (size_t c = 0; c < 4; ++c) pixels[i + c] = uint8_t(argb >> (8 * c));
    DxPaletteAtlas_Write(palette, pixels.data(), rows);
}

inline void QueueBandedQuad(DxDrawList* list, int32_t layer, float shift, DxTexHandle palette) {
    if (CDxEffTag* tag = DxEffTag_NewByName(kBandedTechnique)) {
        DxMatrix world = DxMatrix_Identity();
        world.m[12] = shift;
        tag->SetMatrix("g_mWorld", world);
        tag->SetTexture("tex_Palette", palette->tex);
    }
    QueueWorldSquare(list, layer);
    DxEffTag_Clear();
}
