// The stage's look while a super's cut-in runs: the battle frame hands the
// variant to the slot the stage fills, and variant 1 draws the stage grey,
// its composite and, under the black-out, its objects, on the headless
// OpenGL stack. The temple gate by night is the sample stage with objects.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "battle/camera/battle_camera.h"
#include "battle/loop/battle_frame_services.h"
#include "gfx/draw_list.h"
#include "sprite/chara_tech.h"
#include "stage/stage_objects.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

namespace {

constexpr int32_t kVariantWidth = 1280, kVariantHeight = 720;
constexpr int32_t kTempleGate = 3;

// How far the picture's most coloured pixel is from grey.
int32_t MostColour(const ImagePixels& picture) {
    int32_t most = 0;
    for (const uint32_t p : picture.argb) {
        const int32_t r = int32_t(p >> 16 & 0xFF), g = int32_t(p >> 8 & 0xFF), b = int32_t(p & 0xFF);
        most = std::max({most, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
    }
    return most;
}

class StageVariant : public GlPictureTest<kVariantWidth, kVariantHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, kDefaultDrawListLayers, 64);
        BtlCamera_Construct();
        Os_SetGameFolder(TALVORIN_STAGE_GAME);
        stage.Load(kTempleGate);
        stage.Draw(&list);  // prepares the presentation once, which clears the variant
        DrawList_Reset(&list);
    }
    void TearDown() override {
        stage.Release();
        list.Release();
        GlPictureTest::TearDown();
    }

    // The stage alone, plain or under a black-out of `blackOut`.
    ImagePixels Screen(float blackOut = 0.0f) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        if (blackOut > 0.0f)
            EXPECT_TRUE(BtlBg_DrawUnderCutIn(&list, StageOnScreen::kLayer, blackOut));
        else
            BtlBg_Draw(&list, StageOnScreen::kLayer);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return Picture();
    }

    static void SetVariant(int32_t variant) {
        ASSERT_NE(BtlFrame_Services().setStageVariant, nullptr) << "the stage fills the slot";
        BtlFrame_Services().setStageVariant(variant);
    }

    DxDrawList list;
    StageOnScreen stage;
};

TEST_F(StageVariant, ACutInTurnsTheStageGreyAndItsEndBringsTheColourBack) {
    struct Case {
        int32_t variant;
        float blackOut;
        bool grey;
    };
    const Case cases[] = {{0, 0.0f, false}, {1, 0.0f, true}, {1, 0.5f, true}, {0, 0.5f, false}, {0, 0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "variant " << c.variant << " black-out " << c.blackOut);
        SetVariant(c.variant);
        EXPECT_EQ(BtlBg_GetGrayScale(), c.grey);
        const int32_t colour = MostColour(Screen(c.blackOut));
        if (c.grey)
            EXPECT_LE(colour, 3);
        else
            EXPECT_GT(colour, 20) << "the night stage has its blues and its lanterns";
        EXPECT_FALSE(BtlBg_GetObjectMono()) << "the objects' grey lasts only for the black-out's redraw";
    }
}

}  // namespace
