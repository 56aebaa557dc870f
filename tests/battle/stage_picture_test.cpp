// Two sample fighters facing each other on the sample game's first stage,
// drawn as the battle draws them (world path through the camera at round
// start) over the stage's presentation (its 3D scene through the scene
// target, texture A with bloom, texture B through the
// anti-aliasing filter, the composite), on the headless OpenGL stack. The
// 1280 x 720 screen is halved and compared with a stored golden; the stage
// shows the right way up after its two trips through sampled targets.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/camera/battle_camera.h"
#include "battle/camera/object_drawing.h"
#include "chara/objects/battle_object.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "platform/os/folders.h"
#include "sprite/kdx/sample_fighter_drawing.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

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
        Os_SetGameFolder(TALVORIN_STAGE_GAME);
        stage.Load();
    }
    void TearDown() override {
        stage.Release();
        for (CCharaDataSet& set : sets) set.Release();
        ReleaseSampleDrawing(list);
        GlPictureTest::TearDown();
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
        stage.Draw(&list);
        for (int32_t i = 0; i < count; ++i) BtlChara_Draw(fighters[i], &list);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return Picture();
    }

    DxDrawList list;
    StageOnScreen stage;
    KdxSampleOnDisk sample{"stage_picture"};
    CCharaDataSet sets[2];
};

TEST_F(StagePicture, TwoFightersFaceEachOtherOnTheStage) {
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

// The other sample stages under the same two fighters: the misty pass at
// dawn through its fog, the temple gate by night with its objects at their
// first frame.
TEST_F(StagePicture, TwoFightersFaceEachOtherOnTheOtherStages) {
    PLAYER_DATA fighters[2];
    for (int32_t side = 0; side < 2; ++side) Place(fighters[side], side);
    for (const int32_t stageNumber : {2, 3}) {
        SCOPED_TRACE(stageNumber);
        Os_SetGameFolder(TALVORIN_STAGE_GAME);
        stage.Load(stageNumber);
        ExpectMatchesGolden(ImageHalved(Screen(fighters, 2)), std::string(TALVORIN_BATTLE_GOLDENS) +
                                                                  "/fighters_on_stage_" +
                                                                  std::to_string(stageNumber) + ".png");
    }
}

TEST_F(StagePicture, TheStageShowsTheRightWayUp) {
    const ImagePixels screen = Screen(nullptr, 0);
    // The dusk sky is at the top and blue; under the ground line lie the
    // warm flagstones. A target sampled upside down would swap them.
    const uint32_t top = screen.argb[size_t(2) * kWidth + kWidth / 2];
    EXPECT_GT(Channel(top, 0), Channel(top, 16)) << std::hex << top;
    BtlCameraPoint ground{0, 0};
    BtlCamera_WorldToScreen(ground);
    const uint32_t floor = screen.argb[size_t(ground.y + 40) * kWidth + kWidth / 2];
    EXPECT_GT(Channel(floor, 16), Channel(floor, 0)) << std::hex << floor;
}

TEST_F(StagePicture, AStageWithoutItsSceneDrawsNothing) {
    ASSERT_TRUE(BtlBg_LoadStage(99)) << "the list's stand-in for 99 names a folder without a scene";
    const ImagePixels screen = Screen(nullptr, 0);
    EXPECT_TRUE(std::all_of(screen.argb.begin(), screen.argb.end(), [](uint32_t p) { return p == 0xFF000000u; }))
        << "the clear colour stays";
}

}  // namespace
