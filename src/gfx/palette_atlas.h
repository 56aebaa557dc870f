// The palette atlas: the palette rows of many owners (each fighter's colours,
// each cut set's own) kept as bands of rows in one texture. Sprites whose
// palettes are bands of it sample one texture, so the quads of two fighters
// and their effects can share a draw; the shader reads a band's rows from
// its first row, which an effect tag passes with the texture (dx_effect.h).
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

inline constexpr int32_t kDxPaletteAtlasWidth = 256;
inline constexpr int32_t kDxPaletteAtlasRows = 512;

// A band of `rows` rows: a handle of its own on the atlas's texture, 256 by
// `rows` as its size. A texture of its own when the atlas has no room; null
// without a device.
DxTexHandle DxPaletteAtlas_Take(int32_t rows);
// Writes `rows` rows of A8R8G8B8 pixels, 256 to a row, into what the handle
// holds (its band, or its own texture).
void DxPaletteAtlas_Write(DxTexHandle handle, const uint8_t* pixels, int32_t rows);
// Releases a handle of DxPaletteAtlas_Take; its band is free again.
void DxPaletteAtlas_Give(DxTexHandle handle);
// Whether the texture object is a band of the atlas, and where its rows begin.
bool DxPaletteAtlas_IsBand(const CDxTex* tex);
int32_t DxPaletteAtlas_FirstRow(const CDxTex* tex);
