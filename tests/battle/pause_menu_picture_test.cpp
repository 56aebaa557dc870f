// What the pause menu looks like over a battle of the sample fighters on the
// stage, drawn on the headless OpenGL stack once its window has opened: the
// versus menu, and a replay's menu with the take-over's value list and its
// arrows. Each screen is halved and compared with a stored golden.
#include <chrono>
#include <string>
#include <thread>

#include "battle/camera/object_drawing.h"
#include "battle/pause_menu/pause_menu.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "sprite/chara_tech.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "support/stage_on_screen.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kIntroFrames = 4;
constexpr int32_t kOpenFrames = 40;

uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

class PauseMenuPicture : public GlPictureTest<kWidth, kHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        ASSERT_EQ(CharaTech_LoadAll(), kCharaTechCount);
        DrawList_Init(&list, kDefaultDrawListLayers, 1024);
        BattleHarnessOptions options;
        options.chara[1] = 1;
        battle = std::make_unique<BattleHarness>(options);
        ASSERT_TRUE(battle->Ready()) << battle->Error();
        for (int32_t i = 0; i < kIntroFrames; ++i) battle->Step();
        stage.Load();
        LangPath_StartUp();
        BMFont_LoadLanguageSet(0);
        ASSERT_EQ(SysString_Load(), 1);
        ASSERT_GE(SysWinSkin_Load(), 1);
        DrawList_InitDefault();
    }
    void TearDown() override {
        BtlPauseMenu_Destroy();
        battle.reset();
        stage.Release();
        DrawList_Free(&list);
        DrawList_FreeDefault();
        SysWinSkin_Release();
        BMFont_ReleaseAll();
        GlPictureTest::TearDown();
    }

    // Opens the menu and steps it until its window is fully open.
    void OpenMenu(int32_t kind) {
        BtlPauseOpenParams params;
        params.kind = kind;
        BtlPauseMenu_Open(0, params);
        for (int32_t i = 0; i < kOpenFrames; ++i) {
            // The items come from a loader thread: the opening waits for it.
            while (BtlPauseMenu_Get()->phase == kPausePhaseOpening && BtlPauseMenu_Get()->dim >= 255 &&
                   !BtlPauseMenu_Get()->loaderDone)
                std::this_thread::sleep_for(std::chrono::milliseconds(1)), BtlPauseMenu_Step();
            BtlPauseMenu_Step();
        }
        ASSERT_EQ(BtlPauseMenu_Get()->phase, kPausePhaseActive);
        ASSERT_EQ(BtlPauseMenu_Get()->menuAlpha, 255);
    }

    // The stage and both fighters, with the open menu on top.
    ImagePixels Screen() {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        stage.Draw(&list);
        for (int32_t side : {1, 0}) BtlChara_Draw(BattleHarness::Fighter(side), &list);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        BtlPauseMenu_Draw();
        EXPECT_EQ(DrawList_Flush(nullptr), 1);
        return Picture();
    }
    static std::string Golden(const char* name) { return std::string(TALVORIN_BATTLE_GOLDENS) + "/" + name; }

    DxDrawList list;
    StageOnScreen stage;
    std::unique_ptr<BattleHarness> battle;
};

TEST_F(PauseMenuPicture, TheVersusMenuOverTheDimmedBattle) {
    OpenMenu(kPauseKindVersus);
    const ImagePixels screen = Screen();
    const size_t lit = ExpectMatchesGolden(ImageHalved(screen), Golden("pause_menu_versus.png"));
    EXPECT_GT(lit, 1000u);
    // The labels are white on the window; the battle above it is dimmed.
    int32_t label = 0;
    for (int32_t x = 200; x < 300; ++x)
        for (int32_t y = 250; y < 470; ++y) label += Brightness(screen.argb[size_t(y) * kWidth + size_t(x)]) > 600;
    EXPECT_GT(label, 50) << "the item labels";
}

TEST_F(PauseMenuPicture, AReplaysMenuShowsTheTakeOversValueList) {
    OpenMenu(kPauseKindReplayList);
    const SceneDlgItem* takeOver = SceneDlgItemList_FindById(BtlPauseMenu_Get()->items, kPauseItemTakeOver);
    ASSERT_NE(takeOver, nullptr);
    ASSERT_EQ(takeOver->entries.size(), 2u);
    const ImagePixels screen = Screen();
    ExpectMatchesGolden(ImageHalved(screen), Golden("pause_menu_replay_take_over.png"));
}

}  // namespace
