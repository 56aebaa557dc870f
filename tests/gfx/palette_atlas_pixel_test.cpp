// Placed quads of different palette atlas bands in real pixels: each quad of
// the shared draw shows its own band's rows.
#include "gfx_fixture.h"
#include "palette_bands.h"

namespace {
TEST_F(PixelTest, PlacedQuadsOfDifferentBandsEachShowTheirOwnBand) {
    ASSERT_EQ(DxEffect_Load(kBandedEffectFile, 1, kBandedTechnique), 1);
    const DxEffectEntry* entry = DxEffect_GetEntry(1);
    ASSERT_TRUE(entry->holder->effect->CanPlace(entry->technique)) << "the placed programs build on OpenGL";
    const DxTexHandle red = DxPaletteAtlas_Take(64), blue = DxPaletteAtlas_Take(64);
    ASSERT_TRUE(red && blue);
    ASSERT_NE(DxPaletteAtlas_FirstRow(red->tex), DxPaletteAtlas_FirstRow(blue->tex));
    FillPalette(red, 0xFFFF0000u, 64);
    FillPalette(blue, 0xFF0000FFu, 64);
    // Quarters of the width: red, blue, nothing, red.
    const float shifts[3] = {0.0f, 0.5f, 1.5f};
    const DxTexHandle bands[3] = {red, blue, red};
    for (int i = 0; i < 3; ++i) QueueBandedQuad(&list, 1, shifts[i], bands[i]);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    uint32_t row[kSize] = {};
    ASSERT_EQ(DxDevice_ReadPixels(nullptr, 0, 4, kSize, 1, row), 1);
    for (int32_t x = 0; x < kSize; ++x) {
        const uint32_t expected = x < 4 || x >= 12 ? 0x00FF0000u : x < 8 ? 0x000000FFu : 0u;
        EXPECT_EQ(row[x] & 0x00FFFFFFu, expected) << "column " << x;
    }
    DxEffTag_ResetAll();
    DxEffect_ReleaseAll();
    DxPaletteAtlas_Give(red);
    DxPaletteAtlas_Give(blue);
}
}  // namespace
