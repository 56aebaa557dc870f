// Two sample fighters facing each other on the default stage, drawn as the
// battle draws them (world path through the camera at round start) over the
// stage layers talvorin-stage-art paints, on the headless OpenGL stack. The
// 1280 x 720 screen is halved and compared with a stored golden. Missing and
// broken pictures leave their layers out.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "battle/camera/battle_camera.h"
#include "battle/camera/object_drawing.h"
#include "battle/camera/stage_backdrop.h"
#include "battle/camera/stage_layers.h"
#include "chara/objects/battle_object.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "platform/os/folders.h"
#include "sprite/kdx/sample_fighter_drawing.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kStandApart = 200;  // pixels either side of the centre

uint32_t Channel(uint32_t colour, int32_t shift) { return colour >> shift & 0xFF; }

class StagePicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, kDefaultDrawListLayers, 256);
        ASSERT_TRUE(sample.Write());
        for (int colour = 0; colour < 2; ++colour) ASSERT_TRUE(LoadSampleColour(sets[colour], sample, colour));
        BtlCamera_Construct();
    }
    void TearDown() override {
        BtlBackdrop_Release();
        for (CCharaDataSet& set : sets) set.Release();
        ReleaseSampleDrawing(list);
        GlPictureTest::TearDown();
    }

    void PaintBackdrop() {
        const std::string paint = std::string(TALVORIN_STAGE_ART) + " " + sample.dir.Path().string();
        ASSERT_EQ(std::system(paint.c_str()), 0) << paint;
    }

    // Side 0 on the left facing right in colour 0, side 1 on the right facing
    // left in colour 1, standing on the ground.
    void Place(PLAYER_DATA& fighter, int32_t side) {
        fighter.inUse = 1;
        fighter.dataSet = &sets[side];
        fighter.motionList = sets[side].data.patterns;
        fighter.scaleX = fighter.scaleY = 1.0f;
        fighter.posX = (side == 0 ? -kStandApart : kStandApart) * 128;
        fighter.muki = uint8_t(side);
        fighter.drawOrder = side;
    }

    ImagePixels Screen(const PLAYER_DATA* fighters, int32_t count) {
        Os_SetGameFolder(sample.dir.Path().string());
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        BtlBackdrop_Draw(&list);
        for (int32_t i = 0; i < count; ++i) BtlChara_Draw(fighters[i], &list);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return Picture();
    }

    DxDrawList list;
    KdxSampleOnDisk sample{"stage_picture"};
    CCharaDataSet sets[2];
};

TEST_F(StagePicture, TwoFightersFaceEachOtherOnTheBackdrop) {
    PaintBackdrop();
    PLAYER_DATA fighters[2];
    for (int32_t side = 0; side < 2; ++side) Place(fighters[side], side);
    const ImagePixels bare = Screen(nullptr, 0);
    const ImagePixels screen = Screen(fighters, 2);
    ExpectMatchesGolden(ImageHalved(screen), std::string(TALVORIN_BATTLE_GOLDENS) + "/fighters_on_stage.png");

    // Both stand on the floor line, one in each half, and the camera at
    // round start puts the ground below the screen's middle.
    BtlCameraPoint ground{0, 0};
    BtlCamera_WorldToScreen(ground);
    EXPECT_GT(ground.y, kHeight / 2);
    EXPECT_LT(ground.y, kHeight);
    // Each shadow darkens the floor just under the feet.
    const auto at = [&](const ImagePixels& image, int32_t x, int32_t y) {
        return Channel(image.argb[size_t(y) * kWidth + size_t(x)], 8);
    };
    for (int32_t side = 0; side < 2; ++side) {
        BtlCameraPoint foot{fighters[side].posX, 0};
        BtlCamera_WorldToScreen(foot);
        EXPECT_EQ(foot.x < kWidth / 2, side == 0);
        int32_t darkened = 0;
        for (int32_t dx = -20; dx <= 20; ++dx)
            darkened = std::max(darkened, int32_t(at(bare, foot.x + dx, ground.y + 6)) -
                                              int32_t(at(screen, foot.x + dx, ground.y + 6)));
        EXPECT_GT(darkened, 24) << "side " << side;
    }
}

TEST_F(StagePicture, WithoutThePicturesTheSkyAndFloorStillDraw) {
    const ImagePixels screen = Screen(nullptr, 0);
    const uint32_t top = screen.argb[size_t(2) * kWidth + kWidth / 2];
    EXPECT_GT(Channel(top, 0), Channel(top, 16));  // the blue sky, not the black clear
    BtlCameraPoint ground{0, 0};
    BtlCamera_WorldToScreen(ground);
    const uint32_t sky = screen.argb[size_t(ground.y - 10) * kWidth + kWidth / 2];
    const uint32_t floor = screen.argb[size_t(ground.y + 10) * kWidth + kWidth / 2];
    EXPECT_NE(floor & 0xFFFFFFu, sky & 0xFFFFFFu) << "a plain floor under the ground line";
    EXPECT_NE(floor & 0xFFFFFFu, 0u);
}

TEST_F(StagePicture, ABrokenPictureLeavesOnlyItsLayerOut) {
    PaintBackdrop();
    const std::filesystem::path mid = sample.dir.Path() / (std::string(kStageLayers[kStageMid].picture) + ".png");
    const ImagePixels whole = Screen(nullptr, 0);
    BtlBackdrop_Release();
    std::ofstream(mid, std::ios::binary | std::ios::trunc) << "not a picture";
    const ImagePixels broken = Screen(nullptr, 0);
    BtlBackdrop_Release();
    std::filesystem::remove(mid);
    const ImagePixels missing = Screen(nullptr, 0);
    EXPECT_TRUE(broken.argb == missing.argb) << "a broken picture is drawn as a missing one";
    EXPECT_FALSE(broken.argb == whole.argb);
    // The floor in front of the wall still draws.
    BtlCameraPoint ground{0, 0};
    BtlCamera_WorldToScreen(ground);
    const size_t underFeet = size_t(ground.y + 20) * kWidth + kWidth / 2;
    EXPECT_EQ(broken.argb[underFeet], whole.argb[underFeet]);
}

}  // namespace
