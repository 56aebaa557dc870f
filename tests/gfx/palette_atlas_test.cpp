// The palette atlas: bands of one texture, freed for reuse, a texture of its
// own when full; quads of different bands share a placed draw while whole
// textures still split it.
#include "gfx_fixture.h"
#include "palette_bands.h"

namespace {
class PaletteAtlasTest : public RecordingDeviceTest {
protected:
    // Gives back each palette still listed, whether band or whole texture, before the base
    // fixture's own teardown runs.
    void TearDown() override {
        for (DxTexHandle palette : palettes) DxPaletteAtlas_Give(palette);
        DxEffTag_ResetAll();
        DxEffect_ReleaseAll();
        RecordingDeviceTest::TearDown();
    }
    // Records the handle for TearDown, so a test that gives one back itself must also take it off
    // the list.
    DxTexHandle Take(int32_t rows) {
        palettes.push_back(DxPaletteAtlas_Take(rows));
        return palettes.back();
    }
    std::vector<DxTexHandle> palettes;
};

TEST_F(PaletteAtlasTest, BandsShareTheAtlasTextureUntilItIsFullAndAFreedBandIsTakenAgain) {
    const DxTexHandle first = Take(64), second = Take(64);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(DxTex_GetTexture(first), DxTex_GetTexture(second));
    EXPECT_EQ(DxPaletteAtlas_FirstRow(first->tex), 0);
    EXPECT_EQ(DxPaletteAtlas_FirstRow(second->tex), 64);
    EXPECT_EQ(DxTex_GetWidth(second), kDxPaletteAtlasWidth);
    EXPECT_EQ(DxTex_GetHeight(second), 64) << "a band's size is its own";

    DxPaletteAtlas_Give(first);
    // Drops the handle just given back; TearDown would otherwise give it a second time.
    palettes.erase(palettes.begin());
    const DxTexHandle again = Take(32);
    EXPECT_EQ(DxPaletteAtlas_FirstRow(again->tex), 0) << "the freed rows are taken first";

    // Takes 64 rows at a time until a palette is no longer a band; that last one stays at the end
    // of the list.
    while (DxPaletteAtlas_IsBand(Take(64)->tex)) {
    }
    const DxTexHandle own = palettes.back();
    EXPECT_NE(DxTex_GetTexture(own), DxTex_GetTexture(second)) << "a full atlas gives a texture of its own";
    EXPECT_EQ(DxPaletteAtlas_FirstRow(own->tex), 0);
    // The 32-row band holds the first 64-row slot, as the 32 rows left there are too few for
    // another. With 256 rows, say, the list would hold that band, three bands of 64 and the one
    // texture of its own: 256 / 64 + 1 = 5.
    EXPECT_EQ(palettes.size(), size_t(kDxPaletteAtlasRows / 64) + 1) << "32 rows fit in the first gap";
}

TEST_F(PaletteAtlasTest, QuadsOfDifferentBandsShareADrawWhereWholeTexturesSplitIt) {
    ASSERT_EQ(DxEffect_Load(kBandedEffectFile, 1, kBandedTechnique), 1);
    struct Case {
        const char* what;
        bool bands;
        int32_t draws;
    };
    const Case cases[] = {
        {"bands of the atlas", true, 1},
        {"textures of their own", false, 4},
    };
    for (const Case& c : cases) {
        DxTexHandle a = nullptr, b = nullptr;
        if (c.bands) {
            a = Take(64), b = Take(64);
        } else {
            palettes.push_back(a = DxTex_CreateManaged(kDxPaletteAtlasWidth, 64, kDxFmtA8R8G8B8));
            palettes.push_back(b = DxTex_CreateManaged(kDxPaletteAtlasWidth, 64, kDxFmtA8R8G8B8));
        }
        // Alternating palettes, as two fighters' effects alternate.
        for (int32_t i = 0; i < 4; ++i) QueueBandedQuad(&list, 1, 0.5f * float(i), i % 2 ? b : a);
        // Forgets what was recorded so far, so that the count covers this case's flush alone.
        gpu.Forget();
        DrawList_Flush(&list);
        EXPECT_EQ(gpu.Count(GpuEventKind::DrawIndexed), c.draws) << c.what;
        DrawList_Reset(&list);
        DxEffTag_ResetAll();
    }
}
}  // namespace
