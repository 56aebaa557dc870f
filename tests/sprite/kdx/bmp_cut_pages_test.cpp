// Page pixels and the palette texture of cut-bitmap sets.
#include "sprite/bmp_cut_pages.h"

#include <gtest/gtest.h>

#include "kdx_fixture.h"

namespace {

BmpCutPalette Solid(uint8_t r, uint8_t g, uint8_t b) {
    BmpCutPalette p;
    for (int k = 0; k < 256; ++k) {
        p[size_t(k * 4)] = r;
        p[size_t(k * 4 + 1)] = g;
        p[size_t(k * 4 + 2)] = b;
        p[size_t(k * 4 + 3)] = uint8_t(k);
    }
    return p;
}

const uint8_t* Texel(const std::vector<uint8_t>& pixels, int x, int y, int bpp) {
    return pixels.data() + (y * 256 + x) * bpp;
}

TEST(BmpCutPages, PaletteRowsPairHalvesAndBlackIsCleaned) {
    std::vector<BmpCutPalette> storage;
    for (int i = 0; i < 16; ++i) storage.push_back(Solid(uint8_t(i), 0, 0));
    std::vector<BmpCutPalette*> palettes;
    for (auto& p : storage) palettes.push_back(&p);
    BmpCutImageSet set = KdxTest_SampleCutSet();
    ASSERT_EQ(PAni_BuildPagePixels(&set, palettes.data(), 16, true), 1);
    // Palette 9 in row 3, palette 1 in row 2: blue, green, red, alpha.
    EXPECT_EQ(Texel(set.paletteTexture.Pixels(), 5, 3, 4)[2], 9);
    EXPECT_EQ(Texel(set.paletteTexture.Pixels(), 5, 2, 4)[2], 1);
    EXPECT_EQ(Texel(set.paletteTexture.Pixels(), 5, 2, 4)[3], 5);
    EXPECT_EQ(Texel(set.paletteTexture.Pixels(), 0, 2, 4)[3], 0);
    // Palette 0 was pure black: every entry but 0 is drawn as 1, 1, 1.
    EXPECT_EQ(storage[0][5 * 4], 1);
    EXPECT_EQ(storage[0][0], 0);
    EXPECT_EQ(Texel(set.paletteTexture.Pixels(), 5, 0, 4)[1], 1);
    // The set's pair is taken from palettes 0 and count / 2.
    EXPECT_EQ(set.secondPalette[4], 8);
    EXPECT_EQ(PAni_BuildPagePixels(&set, palettes.data(), 0, true), 0);
}

TEST(BmpCutPages, ColourAndIndexPagesHoldTheCells) {
    BmpCutPalette red = Solid(200, 10, 20);
    BmpCutPalette* palettes[2] = {&red, nullptr};
    // A kind-4 image makes every page a colour page.
    BmpCutImageSet set = KdxTest_SampleCutSet();
    ASSERT_EQ(PAni_BuildPagePixels(&set, palettes, 2, true), 1);
    ASSERT_EQ(set.pages.size(), 2u);
    EXPECT_EQ(set.pages[0].format, BmpCutPage_A8R8G8B8);
    // Image 0's first cell is the 96 x 32 strip at page 0, (0, 0); its pixel
    // (1, 0) has index 1.
    const uint8_t* p = Texel(set.pages[0].pixels, 1, 0, 4);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(Texel(set.pages[0].pixels, 0, 0, 4)[3], 0);
    // Image 5 (own palette, alpha plane) sits at slot 5: page 0, x 0, y 160.
    const uint8_t* q = Texel(set.pages[0].pixels, 3, 160, 4);
    EXPECT_EQ(q[2], uint8_t(3 * 4 * 3));  // red of own entry 3
    EXPECT_EQ(q[3], uint8_t(32 * 32 + 3));  // alpha plane
    // Without the kind-4 image the pages hold indices.
    BmpCutImageSet indexed = KdxTest_SampleCutSet();
    indexed.imageIndex[5] = -1;
    indexed.palettedPageLimit = UINT32_MAX;
    red = Solid(200, 10, 20);
    BmpCutImageSet resolved = indexed;
    PAni_BuildPagePixels(&indexed, palettes, 2, true);
    EXPECT_EQ(indexed.pages[0].format, BmpCutPage_A8);
    EXPECT_EQ(*Texel(indexed.pages[0].pixels, 1, 0, 1), 1);
    // Without the palette shader the indices are resolved through the first palette.
    PAni_BuildPagePixels(&resolved, palettes, 2, false);
    EXPECT_EQ(resolved.pages[0].format, BmpCutPage_A1R5G5B5);
    const uint8_t* w = Texel(resolved.pages[0].pixels, 1, 0, 2);
    EXPECT_EQ(uint16_t(w[0] | w[1] << 8), uint16_t(0x8000 | (200 >> 3) << 10 | (10 >> 3) << 5 | (20 >> 3)));
}

TEST(BmpCutPages, PagesNoPaletteChangesLetTheCellPixelsGoAndOnlyThePalettesAreRemade) {
    BmpCutPalette red = Solid(200, 10, 20), blue = Solid(0, 0, 200);
    BmpCutPalette* first[2] = {&red, nullptr};
    BmpCutPalette* second[2] = {&blue, nullptr};
    BmpCutImageSet indexed = KdxTest_SampleCutSet();
    indexed.imageIndex[5] = -1;
    indexed.palettedPageLimit = UINT32_MAX;
    BmpCutImageSet resolved = indexed;

    ASSERT_EQ(PAni_BuildPagePixels(&indexed, first, 2, true), 1);
    for (const std::vector<uint8_t>& pixels : indexed.pixels) EXPECT_TRUE(pixels.empty());
    const std::vector<uint8_t> pages = indexed.pages[0].pixels;
    ASSERT_EQ(PAni_BuildPagePixels(&indexed, second, 2, true), 1);
    EXPECT_EQ(indexed.pages[0].pixels, pages) << "the index pages stay as built";
    EXPECT_EQ(Texel(indexed.paletteTexture.Pixels(), 5, 0, 4)[0], 200) << "the palette rows are the new ones";

    // Pages resolved through a palette keep the pixels to be resolved again.
    ASSERT_EQ(PAni_BuildPagePixels(&resolved, first, 2, false), 1);
    ASSERT_EQ(PAni_BuildPagePixels(&resolved, second, 2, false), 1);
    const uint8_t* w = Texel(resolved.pages[0].pixels, 1, 0, 2);
    EXPECT_EQ(uint16_t(w[0] | w[1] << 8), uint16_t(0x8000 | (200 >> 3))) << "blue now";
}

}  // namespace
