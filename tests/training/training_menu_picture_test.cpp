// What the training menu looks like over a battle of the sample fighters,
// drawn on the headless OpenGL stack from the sample trainingmenu.ini once
// its window has opened: each of the seven pages, the list picker open over
// the first page and the confirmation of the all-defaults item. Each screen
// is halved and compared with a stored golden.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "battle/camera/object_drawing.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "sprite/chara_tech.h"
#include "support/battle_harness.h"
#include "support/gl_picture.h"
#include "support/menu_pads.h"
#include "support/stage_on_screen.h"
#include "training/list_picker.h"
#include "training/training_cmd_list.h"
#include "training/training_menu.h"
#include "training/training_settings.h"

namespace {

constexpr int32_t kWidth = 1280, kHeight = 720;
constexpr int32_t kIntroFrames = 4;
constexpr int32_t kOpenFrames = 30;
constexpr int32_t kTriangle = 1;

class TrainingMenuPicture : public GlPictureTest<kWidth, kHeight> {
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
        TrainingSettings_Reset();
        g_TrainingCmdList.entries = {{5, "Crouching A", 2, 0}, {1, "Rushing palm", -1, 0}};
    }
    void TearDown() override {
        TrainingMenu_Destroy();
        TrainingCmdList_Clear();
        battle.reset();
        stage.Release();
        DrawList_Free(&list);
        DrawList_FreeDefault();
        SysWinSkin_Release();
        BMFont_ReleaseAll();
        GlPictureTest::TearDown();
    }

    // One frame of the menu with `button` pressed.
    void Frame(int32_t button = -1) {
        pads.Set({button});
        TrainingMenu_Step();
    }

    // Opens the menu and steps it until its window is fully open.
    CBtlTrainingMenu& OpenMenu() {
        TrainingMenu_Open(0, 0);
        for (int32_t i = 0; i < kOpenFrames; ++i) {
            // The pages come from a loader thread: the opening waits for it.
            while (TrainingMenu_Get()->phase == kTrainingPhaseOpening && !TrainingMenu_Get()->loaderDone &&
                   TrainingMenu_Get()->counter >= 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(1)), TrainingMenu_Step();
            Frame();
        }
        CBtlTrainingMenu* menu = TrainingMenu_Get();
        EXPECT_NE(menu, nullptr);
        EXPECT_EQ(menu->phase, kTrainingPhaseActive);
        EXPECT_EQ(menu->windowAlpha, 255);
        return *menu;
    }

    ImagePixels Screen() {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget | kDxClearZBuffer, 0xFF000000u);
        DrawList_Reset(&list);
        // Several screens a test: the menu's list starts empty each time.
        DrawList_Reset(DrawList_Default());
        stage.Draw(&list);
        for (int32_t side : {1, 0}) BtlChara_Draw(BattleHarness::Fighter(side), &list);
        EXPECT_EQ(DrawList_Flush(&list), 1);
        TrainingMenu_Draw();
        EXPECT_EQ(DrawList_Flush(nullptr), 1);
        return Picture();
    }
    static std::string Golden(const std::string& name) {
        return std::string(TALVORIN_TRAINING_GOLDENS) + "/" + name;
    }

    MenuPads pads;
    DxDrawList list;
    StageOnScreen stage;
    std::unique_ptr<BattleHarness> battle;
};

TEST_F(TrainingMenuPicture, EachPageOverTheDimmedBattle) {
    CBtlTrainingMenu& menu = OpenMenu();
    for (int32_t page = 0; page < kTrainingPageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_GT(menu.RowCount(page), 0);
        while (menu.page != page) menu.ChangePage(1);
        for (int32_t i = 0; i < 10; ++i) Frame();
        ExpectMatchesGolden(ImageHalved(Screen()), Golden("training_menu_page" + std::to_string(page) + ".png"));
    }
}

TEST_F(TrainingMenuPicture, TheListPickerOverTheFirstPage) {
    OpenMenu();
    Frame(kTriangle);
    for (int32_t i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(g_ListPicker.state, kPickerInput);
    ExpectMatchesGolden(ImageHalved(Screen()), Golden("training_menu_picker.png"));
}

TEST_F(TrainingMenuPicture, TheConfirmationOfAllDefaults) {
    CBtlTrainingMenu& menu = OpenMenu();
    while (!menu.CurrentItem() || menu.CurrentItem()->id != kTrItemAllDefault) menu.MoveCursor(1);
    Frame(pads.Decide());
    for (int32_t i = 0; i < 12; ++i) Frame();
    ASSERT_EQ(menu.inputActive, 0);
    ExpectMatchesGolden(ImageHalved(Screen()), Golden("training_menu_confirm.png"));
}

}  // namespace
