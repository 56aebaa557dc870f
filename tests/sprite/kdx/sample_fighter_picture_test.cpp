// The sample fighter drawn on the headless OpenGL stack in two colours, side
// by side, through the character data sets, the cell cache and the palette
// techniques; pixels are read back at known places of the picture.
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "sample_fighter_fixture.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"
#include "sprite/kdx6_draw.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kWidth = 256, kHeight = 240;
constexpr uint32_t kBackground = 0xFF000000;

::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int32_t((actual >> shift) & 0xFF) - int32_t((expected >> shift) & 0xFF)) > 2)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << actual << ", want 0x" << expected;
    return ::testing::AssertionSuccess();
}

class SampleFighterPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, 8, 64);
        Kdx6Draw_CacheEnable();
        ASSERT_TRUE(sample.Write());
        for (int colour = 0; colour < 2; ++colour) {
            CCharaDataSet& set = fighters[colour];
            ASSERT_EQ(set.Load(sample.Path("sample.txt").c_str(), false), 1);
            ASSERT_EQ(set.LoadPalettes(sample.Path("sample").c_str()), 1);
            set.palette.Select(colour, 0);
            ASSERT_EQ(set.CreateTextures(false), 1);
        }
    }
    void TearDown() override {
        for (CCharaDataSet& set : fighters) set.Release();
        Kdx6Draw_CacheClear();
        CharaDataCache_ReleaseAll();
        list.Release();
        DxEffTag_ResetAll();
        CharaTech_ReleaseAll();
        GlPictureTest::TearDown();
    }

    // Fighter c standing (pattern 0, frame 0) with its foot point at
    // (footX, footY): as a screen quad, or as a world quad through a
    // projection that maps world units to pixels.
    void Draw(int colour, int32_t footX, int32_t footY, bool world) {
        CCharaDataSet& set = fighters[colour];
        Kdx6FrameView view;
        Kdx6DrawRequest request;
        request.drawList = &list;
        request.layerNumbers.fill(2);
        request.view = &view;
        request.data = set.data.patterns;
        request.cuts = set.data.cuts;
        request.paletteTexture = set.paletteTexture.Texture();
        request.cacheKeyBase = uint32_t(colour) << 16;
        const DxMatrix place = DxMatrix_Translation(float(footX), float(footY), 0);
        DxMatrix proj = DxMatrix_Identity();
        proj.m[0] = 2.0f / float(kWidth);
        proj.m[5] = -2.0f / float(kHeight);
        proj.m[12] = -1.0f;
        proj.m[13] = 1.0f;
        const DxMatrix identity = DxMatrix_Identity();
        if (world) {
            request.world = &place;
            request.viewMatrix = &identity;
            request.projection = &proj;
        } else {
            request.flat = &place;
        }
        KDX6_DrawFrame(&request);
    }

    // What a standing fighter with its foot at (footX, footY) shows, from the
    // description: skin head, shirt, trousers down to the foot line.
    void ExpectStanding(int32_t footX, int32_t footY, uint32_t skin, uint32_t shirt, uint32_t trousers,
                        const char* what) {
        const int32_t left = footX - 32, top = footY - 128;
        EXPECT_TRUE(Near(Pixel(left + 32, top + 16), skin)) << what << " head";
        EXPECT_TRUE(Near(Pixel(left + 32, top + 40), shirt)) << what << " shirt";
        EXPECT_TRUE(Near(Pixel(left + 24, top + 100), trousers)) << what << " leg";
        // The legs end on the foot line: their last row is just above it.
        EXPECT_TRUE(Near(Pixel(left + 24, footY - 1), trousers)) << what << " foot";
        EXPECT_TRUE(Near(Pixel(left + 24, footY), kBackground)) << what << " below the foot";
        EXPECT_TRUE(Near(Pixel(footX, top + 100), kBackground)) << what << " between the legs";
        EXPECT_TRUE(Near(Pixel(left + 17, top + 100), kBackground)) << what << " left of the leg";
        EXPECT_TRUE(Near(Pixel(left + 18, top + 100), trousers)) << what << " leg's left edge";
    }

    DxDrawList list;
    KdxSampleOnDisk sample{"kdx_picture"};
    CCharaDataSet fighters[2];
};

TEST_F(SampleFighterPicture, TwoColoursSideBySide) {
    for (bool world : {false, true}) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, kBackground);
        DrawList_Reset(&list);
        Draw(0, 70, 200, world);
        Draw(1, 190, 200, world);
        ASSERT_EQ(DrawList_Flush(&list), 1);
        const char* path = world ? "world" : "screen";
        ExpectStanding(70, 200, 0xFFF0C8A0, 0xFFC82828, 0xFF282878, path);
        ExpectStanding(190, 200, 0xFFC8966E, 0xFF28A03C, 0xFF5A3C1E, path);
        DxEffTag_ResetAll();
    }
    // Both fighters share the character's pictures: one cell texture per
    // colour key, built once and kept for the second pass.
    EXPECT_EQ(Kdx6Draw_CacheCount(), 2);
    EXPECT_TRUE(Kdx6Draw_CacheFind(0x00000));
    EXPECT_TRUE(Kdx6Draw_CacheFind(0x10000));
}

}  // namespace
