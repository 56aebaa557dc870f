// The sample fighter as a battle object draws it, on the headless OpenGL
// stack: flashed and tinted by its colour effect, with a line primitive
// trailing across it and a half-strength black-out under it, compared with
// a stored golden.
#include <algorithm>

#include "chara/objects/battle_object.h"
#include "chara/effects/colour_effects.h"
#include "chara/effects/cut_in.h"
#include "chara/effects/line_prim.h"
#include "gfx/draw_list.h"
#include "gfx/dx_effect.h"
#include "gfx/golden_image.h"
#include "sprite/chara_data_set.h"
#include "sprite/chara_tech.h"
#include "sprite/kdx6_cell_cache.h"
#include "sprite/kdx6_draw.h"
#include "sprite/kdx/sample_fighter_drawing.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kWidth = 256, kHeight = 240;
constexpr uint32_t kBackground = 0xFF808080;
constexpr int32_t kFootX = 128, kFootY = 210;

enum PictureLayer : int32_t {
    kBlackOutLayer = 0,
    kFighterLayer = 1,
    kRibbonLayer = 2,
};

class OverlayPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, 3, 64);
        ASSERT_TRUE(sample.Write());
        ASSERT_TRUE(LoadSampleColour(set, sample, 0));
    }
    void TearDown() override {
        set.Release();
        ReleaseSampleDrawing(list);
        GlPictureTest::TearDown();
    }

    // The fighter standing with its foot point at (kFootX, kFootY), in the
    // colours its colour effect gives.
    void DrawFighter(const CHARA_DATA& fighter) {
        Kdx6FrameView view;
        Kdx6DrawRequest request;
        request.drawList = &list;
        request.layerNumbers.fill(kFighterLayer);
        Chara_ColourEntries(fighter, request.entries);
        request.view = &view;
        request.data = set.data.patterns;
        request.cuts = set.data.cuts;
        request.paletteTexture = set.paletteTexture.Texture();
        const DxMatrix place = DxMatrix_Translation(float(kFootX), float(kFootY), 0);
        request.flat = &place;
        KDX6_DrawFrame(&request);
    }

    DxDrawList list;
    KdxSampleOnDisk sample{"overlay_picture"};
    CCharaDataSet set;
};

uint32_t Channel(uint32_t colour, int32_t shift) { return colour >> shift & 0xFF; }

TEST_F(OverlayPicture, AFlashedFighterUnderARibbonOverABlackOut) {
    PLAYER_DATA fighter;
    fighter.flashColor = 0xFF8040;  // held: every layer is multiplied by it
    fighter.flashType = 3;
    fighter.flashTime = fighter.flashTime2 = 20;
    fighter.tintColor = 0x000060;  // held: added to every layer
    fighter.tintType = 3;
    fighter.tintTime = fighter.tintTime2 = 20;

    // A trail from the fighter's left hand across to the right, 3 pixels
    // wide, through the battle units of the screen (128 a pixel).
    BtlLinePrim ribbon;
    BtlLinePrim_Reset(ribbon, 1);
    BtlLinePrim_Resize(ribbon, 3);
    ribbon.width = 3.0f;
    for (int32_t x : {40, 128, 216}) {
        BtlLinePrim_SetPoint(ribbon, x * 128, 120 * 128, 0);
        BtlLinePrim_Step(ribbon);
    }
    BtlLineDrawRequest line;
    line.list = &list;
    line.layer = kRibbonLayer;
    line.toScreen.m[0] = line.toScreen.m[5] = 1.0f / 128;
    line.colour = 0xFFFFE040;

    BtlCutInRequest blackOut;
    blackOut.Init(0);
    blackOut.mode = 1;  // half strength
    blackOut.layer = kBlackOutLayer;
    blackOut.Restart();
    for (int32_t frame = 0; frame < 10; ++frame) blackOut.Step();
    ASSERT_FLOAT_EQ(blackOut.alpha, 0.5f);

    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, kBackground);
    DrawList_Reset(&list);
    blackOut.Draw(&list);
    DrawFighter(fighter);
    BtlLinePrim_Draw(ribbon, line);
    ASSERT_EQ(DrawList_Flush(&list), 1);
    DxEffTag_ResetAll();

    const ImagePixels picture = Picture();
    ExpectMatchesGolden(picture, std::string(TALVORIN_CHARA_GOLDENS) + "/flashed_fighter_overlay.png");
    // The background is half dark; the ribbon is drawn over everything.
    const uint32_t background = Pixel(8, 8);
    EXPECT_NEAR(int32_t(Channel(background, 16)), 0x40, 3);
    EXPECT_EQ(Pixel(kFootX, 120) & 0xFFFFFF, 0xFFE040u);
    EXPECT_EQ(Pixel(30, 120) & 0xFFFFFF, background & 0xFFFFFF);  // the ribbon starts at x 40
    // The red shirt (0xC82828 unflashed) keeps its red, loses most of its
    // green to the flash and takes blue from the tint.
    const uint32_t shirt = Pixel(kFootX, kFootY - 70);
    EXPECT_NEAR(int32_t(Channel(shirt, 16)), 0xC8, 4);
    EXPECT_NEAR(int32_t(Channel(shirt, 8)), 0x28 * 0x80 / 0xFF, 4);
    EXPECT_NEAR(int32_t(Channel(shirt, 0)), 0x28 * 0x40 / 0xFF + 0x60, 4);
}

}  // namespace
