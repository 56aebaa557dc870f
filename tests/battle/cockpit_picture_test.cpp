// The cockpit drawn on the headless OpenGL stack over the sample stage
// picture, with the art talvorin-cockpit-art paints: at round start, after a
// hit (life drained, the red damage trail behind it, the portrait shaking)
// and with full SP gauges. The 1280 x 720 screen is halved and compared with
// stored goldens.
#include <cstdlib>
#include <filesystem>

#include "battle/cockpit.h"
#include "battle/cockpit_feed.h"
#include "battle/fighter_sp_gauges.h"
#include "battle/round_timer.h"
#include "chara/object_pools.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "gfx/image_file.h"
#include "platform/os/folders.h"
#include "support/gl_picture.h"
#include "support/temp_folder.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;

class CockpitPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        const std::string paint = std::string(TALVORIN_COCKPIT_ART) + " " + folder.Path().string();
        ASSERT_EQ(std::system(paint.c_str()), 0) << paint;
        std::filesystem::create_directories(folder / "grpdat/Demo");
        std::filesystem::copy_file(TALVORIN_STAGE_PICTURE, folder / "grpdat/Demo/stage_sample.png");
        Os_SetGameFolder(folder.Path().string());
        stage = DxTex_LoadFromFile("./grpdat/Demo/stage_sample");
        ASSERT_NE(stage, nullptr);
        DrawList_Init(&list, 1024, 1024);

        for (int32_t side = 0; side < 2; ++side) {
            PLAYER_DATA& fighter = g_BtlPlayerPool[side];
            fighter.inUse = 1;
            fighter.side = uint8_t(side);
            fighter.objectType = kObjectTypeFighter;
            fighter.ownerPlayer = &fighter;
            fighter.hp = fighter.hpMax = 10000;
            fighter.statusRecord = std::make_unique<CharaStatusData>();
            fighter.statusRecord->HpDivValue[0] = 10000;
            fighter.statusRecord->HpDivRatio[0] = 100;
            fighter.charaNo = uint8_t(side);
        }
        BtlCockpit_InstallServices();
        BtlCockpit_StartRound();
        ASSERT_NE(BtlCockpit_Get(), nullptr);
        ASSERT_TRUE(BtlCockpit_IsShown(false));
        BtlCockpit_Get()->drawList = &list;
        BtlRoundTimer_Reset(2);
    }
    void TearDown() override {
        BtlCockpit_EndBattle();
        for (PLAYER_DATA& fighter : g_BtlPlayerPool) {
            fighter.inUse = 0;
            fighter.hp = fighter.hpMax = 0;
            fighter.statusRecord.reset();
            fighter.ownerPlayer = nullptr;
        }
        DxTex_Release(stage);
        list.Release();
        GlPictureTest::TearDown();
    }

    void Feed(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) BtlCockpit_Feed();
    }

    // The stage picture over the whole screen under the HUD, then the HUD
    // (drawn twice: each draw shows what the draw before it captured).
    ImagePixels Screen() {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        for (int pass = 0; pass < 2; ++pass) {
            DrawList_Reset(&list);
            DrawList_AddTexRect(&list, stage, 0, 0, kWidth, kHeight, 0, 0, DxTex_GetWidth(stage),
                                DxTex_GetHeight(stage), 0xFFFFFFFFu, 0, 0, 0);
            BtlHud_DrawStep();
        }
        EXPECT_EQ(DrawList_Flush(&list), 1);
        return ImageHalved(Picture());
    }

    void ExpectGolden(const char* name) {
        const size_t lit = ExpectMatchesGolden(Screen(), std::string(TALVORIN_COCKPIT_GOLDENS) + "/" + name);
        EXPECT_GT(lit, 0u);
    }

    TempFolder folder{"talvorin-cockpit-picture"};
    DxTexHandle stage = nullptr;
    DxDrawList list;
};

TEST_F(CockpitPicture, RoundStart) {
    Feed(1);
    ExpectGolden("cockpit_round_start.png");
}

TEST_F(CockpitPicture, AfterAHit) {
    Feed(1);
    g_BtlPlayerPool[0].hp = 5500;
    BtlCockpit_ShakePortrait(0);
    Feed(4);
    ExpectGolden("cockpit_after_hit.png");
}

TEST_F(CockpitPicture, FullSpGauge) {
    BtlSpGaugeRecord& left = *BtlPcGauge_Of(&g_BtlPlayerPool[0]);
    left.maximum = 30000;
    BtlPcGauge_ChangeSp(left, kSpAmountMaximum, kSpGain, false);
    BtlSpGaugeRecord& right = *BtlPcGauge_Of(&g_BtlPlayerPool[1]);
    right.maximum = 20000;
    BtlPcGauge_ChangeSp(right, 15000, kSpGain, false);
    Feed(40);
    ExpectGolden("cockpit_full_sp.png");
}

}  // namespace
