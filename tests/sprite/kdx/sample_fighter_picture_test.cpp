// The sample fighter drawn on the headless OpenGL stack in two colours, side
// by side, through the character data sets, the cell cache and the palette
// techniques; pixels are read back at known places of the picture. Lit by a
// stage in a random part colour, it is compared with a stored golden.
#include <algorithm>

#include "gfx/chara_light.h"
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "gfx/golden_image.h"
#include "sample_fighter_drawing.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_light_draw.h"
#include "sprite/color_record.h"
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
        for (int colour = 0; colour < 2; ++colour) ASSERT_TRUE(LoadSampleColour(fighters[colour], sample, colour));
    }
    void TearDown() override {
        for (CCharaDataSet& set : fighters) set.Release();
        ReleaseSampleDrawing(list);
        GlPictureTest::TearDown();
    }

    // Fighter c standing (pattern 0, frame 0) with its foot point at
    // (footX, footY): as a screen quad, or as a world quad through a
    // projection that maps world units to pixels; lit draws it through the
    // stage's light in the world path.
    void Draw(int colour, int32_t footX, int32_t footY, bool world, bool lit = false) {
        const DxMatrix place = DxMatrix_Translation(float(footX), float(footY), 0);
        Draw(colour, Kdx6FrameView{}, place, world, lit);
    }
    void Draw(int colour, const Kdx6FrameView& view, const DxMatrix& place, bool world, bool lit = false,
              uint8_t blend = 0) {
        CCharaDataSet& set = fighters[colour];
        Kdx6DrawRequest request;
        for (Kdx6LayerEntry& entry : request.entries) entry.blend = blend;
        request.drawList = &list;
        request.layerNumbers.fill(2);
        request.view = &view;
        request.data = set.data.patterns;
        request.cuts = set.data.cuts;
        request.paletteTexture = set.paletteTexture.Texture();
        request.cacheKeyBase = uint32_t(colour) << 16;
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
        if (lit) CharaLight_Draw(&request, nullptr, 0, 0, 0);
        else KDX6_DrawFrame(&request);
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

    // The stage's light: cold at the feet warming towards the head, at 40
    // percent.
    static void LightTheStage() {
        CharaLightServices stage;
        stage.stageColours = [](int, int, float base[4], float difference[4]) {
            const float b[4] = {0.45f, 0.6f, 1.0f, 0.4f}, d[4] = {0.55f, 0.3f, -0.6f, 0.0f};
            std::copy(b, b + 4, base);
            std::copy(d, d + 4, difference);
        };
        CharaLight_SetServices(stage);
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

// Random part colours: each colour part draws its own number in 0..9.
int ScriptedPartColour(int range) {
    static const int kColours[] = {1, 0, 1, 1, 0, 0, 0, 0};
    static int next = 0;
    return kColours[next++ % 8] % range;
}

TEST_F(SampleFighterPicture, LitByTheStageInARandomPartColour) {
    // Parts 1-4 of the sample fighter: skin, shirt, trousers and belt.
    for (int part = 1; part <= 4; ++part) ColorRecord_SetPartTable(0, 0, part, {uint8_t(part)});
    CCharaDataSet& set = fighters[1];
    set.character = 0;
    CharaDataSet_SetRandom(ScriptedPartColour);
    set.palette.Select(kFirstCustomColour, 0);
    ASSERT_EQ(set.CreateTextures(false), 1);
    CharaDataSet_SetRandom(nullptr);
    ColorRecord_ClearPartTables();

    LightTheStage();
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, kBackground);
    DrawList_Reset(&list);
    Draw(0, 70, 200, true);
    Draw(1, 190, 200, true, true);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    CharaLight_SetServices(CharaLightServices{});
    DxEffTag_ResetAll();

    const ImagePixels picture = Picture();
    ExpectMatchesGolden(picture, std::string(TALVORIN_KDX_GOLDENS) + "/sample_fighter_lit.png");
    // The unlit fighter keeps colour 0. The lit one wears the shirt and
    // trousers of colour 1 and the skin of colour 0, each channel raised by
    // the light, which is colder at the feet.
    ExpectStanding(70, 200, 0xFFF0C8A0, 0xFFC82828, 0xFF282878, "unlit");
    auto channel = [](uint32_t colour, int c) { return int32_t((colour >> (16 - 8 * c)) & 0xFF); };
    const struct {
        const char* what;
        int32_t x, y;
        uint32_t colour;
    } parts[] = {{"shirt", 190, 112, 0xFF28A03C}, {"trousers", 182, 172, 0xFF5A3C1E}, {"head", 190, 88, 0xFFF0C8A0}};
    for (const auto& part : parts) {
        const uint32_t shown = Pixel(part.x, part.y);
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(channel(shown, c), channel(part.colour, c)) << part.what << " channel " << c;
    }
    const uint32_t shirt = Pixel(190, 112), trousers = Pixel(182, 172);
    EXPECT_GT(channel(shirt, 1), std::max(channel(shirt, 0), channel(shirt, 2))) << "the green shirt of colour 1";
    EXPECT_GT(channel(trousers, 2) - 0x1E, channel(trousers, 0) - 0x5A) << "more blue than red light at the feet";
}

// A world sprite is drawn as the rectangles of its texture that show
// anything, found when the texture is made (turned or lit, as one quad over
// them); every pixel of the whole quad outside them drew a transparent
// texel, so the picture is the same to the bit as the whole quad's: the
// fighter walking (legs apart) and standing, scaled off the pixel grid or
// placed on it, turned, blended normally and additively (which would show a
// pixel drawn twice), and lit by the stage (whose blur pass reads a texel
// each way). Colour 0 stands twice, so its two places share one draw.
TEST_F(SampleFighterPicture, DrawnOnlyWhereItsTexelsShowTheSameToTheBit) {
    LightTheStage();
    struct Case {
        const char* what;
        int32_t pattern, frame;
        float scale, turn;
        uint8_t blend;
        bool lit;
    };
    const Case cases[] = {
        {"walking, scaled", 1, 0, 1.37f, 0.0f, 0, false},
        {"standing on the pixel grid", 0, 0, 1.0f, 0.0f, 0, false},
        {"walking, added", 1, 0, 0.83f, 0.0f, 2, false},
        {"walking, lit by the stage", 1, 0, 1.13f, 0.0f, 0, true},
        {"walking, turned: one quad over what shows", 1, 0, 1.21f, 0.3f, 2, false},
        {"standing, turned and lit", 0, 0, 0.9f, -0.45f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Kdx6FrameView view;
        view.pattern = c.pattern;
        view.frame = c.frame;
        auto drawn = [&] {
            DxDevice_SetRenderTarget(0, nullptr);
            DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, kBackground);
            DrawList_Reset(&list);
            const float feet[3][2] = {{70.5f, 200.25f}, {128.0f, 180.0f}, {190.75f, 210.5f}};
            for (int i = 0; i < 3; ++i) {
                const DxMatrix place = DxMatrix_Multiply(
                    DxMatrix_Multiply(DxMatrix_Scaling(c.scale, c.scale * 0.9f, 1.0f),
                                      DxMatrix_RotationAxis(DxVec3{0.0f, 0.0f, 1.0f}, c.turn)),
                    DxMatrix_Translation(feet[i][0], feet[i][1], 0.0f));
                Draw(i == 1 ? 1 : 0, view, place, true, c.lit, c.blend);
            }
            EXPECT_EQ(DrawList_Flush(&list), 1);
            DxEffTag_ResetAll();
            return Picture();
        };
        // Drawn once before, so that both compared draws find the device
        // alike: after another test's device, the first lit draw differs
        // from the next one drawn alike, whole quads or not.
        Kdx6Draw_CacheClear();
        drawn();
        const ImagePixels trimmed = drawn();
        // The frame's one cut image shows less than its whole rectangle.
        const Kdx6Frame* frame = Kdx6PatternList_GetFrame(fighters[0].data.patterns, c.pattern, c.frame);
        ASSERT_TRUE(frame);
        const auto cut = std::find_if(frame->display.layers.begin(), frame->display.layers.end(),
                                      [](const Kdx6Layer& layer) { return layer.kind == Kdx6Layer_CutCell && layer.sprite >= 0; });
        ASSERT_NE(cut, frame->display.layers.end());
        const int32_t sprite = cut->sprite;
        const Kdx6CellTexCacheEntry* entry = Kdx6Draw_CacheFind(uint32_t(sprite));
        ASSERT_TRUE(entry);
        int64_t shownTexels = 0;
        for (const CoverageRect& r : entry->shown) shownTexels += int64_t(r.right - r.left) * (r.bottom - r.top);
        const BmpCutBounds bounds = BmpCut_Image(fighters[0].data.cuts, sprite)->Bounds();
        EXPECT_GT(shownTexels, 0);
        EXPECT_LT(shownTexels, bounds.Width() * bounds.Height());
        // The same draws with textures whose shown rectangles are not known:
        // whole quads.
        Kdx6Draw_CacheClear();
        for (uint32_t colour = 0; colour < 2; ++colour) {
            Kdx6CellTexCacheEntry whole;
            whole.key = colour << 16 | uint32_t(sprite);
            whole.texture = Kdx6Draw_BuildCellTexture(fighters[colour].data.cuts, sprite);
            Kdx6Draw_CacheAdd(whole);
        }
        const ImagePixels full = drawn();
        size_t lit = 0, differing = 0;
        for (size_t i = 0; i < full.argb.size(); ++i) {
            lit += full.argb[i] != kBackground;
            differing += full.argb[i] != trimmed.argb[i];
        }
        EXPECT_GT(lit, 3000u);
        EXPECT_EQ(differing, 0u);
    }
    CharaLight_SetServices(CharaLightServices{});
    Kdx6Draw_CacheClear();
}

}  // namespace
