// A message dialog with two buttons drawn over the sample background in a
// headless window, saved as a screenshot and checked in real pixels.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "gfx/screenshot.h"
#include "input/input_lock.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "support/gl_picture.h"

namespace {

constexpr int32_t kBackgroundLayer = 10;
constexpr int32_t kDialogLayer = 900;

int32_t Channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

class MessageDlgScreenshot : public GlPictureTest<kScreenWidth, kScreenHeight> {};

TEST_F(MessageDlgScreenshot, TwoButtonDialogOverTheSampleBackground) {
    // A folder of its own: the binary's other picture test runs beside it
    // and empties its own.
    const std::filesystem::path shots = std::filesystem::path(TALVORIN_SCREENSHOT_DIR) / "message-dialog";
    std::filesystem::remove_all(shots);
    Os_SetUserFolder(shots.string());
    LangPath_StartUp();
    BMFont_LoadLanguageSet(0);
    ASSERT_NE(BMFont_Get(kSysWinFontSlot), nullptr);
    ASSERT_TRUE(BMFont_Get(kSysWinFontSlot)->loaded);
    ASSERT_EQ(SysString_Load(), 1);
    ASSERT_GE(SysWinSkin_Load(), 1);
    DxTexHandle background = DxTex_LoadFromFile("grpdat/Demo/stage_sample");
    ASSERT_NE(background, nullptr);
    DrawList_InitDefault();
    DxDevice_SetRenderTarget(0, nullptr);
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);

    {
        CSceneMessageDlg dlg;
        dlg.SetButtons(kDlgButtonsAcceptCancel);
        dlg.SetMessage("Return to the main menu?\r\nUnsaved training settings are lost.");
        dlg.layer = kDialogLayer;
        dlg.SetKeyGuide("%OK% Decide  %CANCEL% Back");
        dlg.SetModalLayer(5);
        dlg.Open();
        for (int32_t i = 0; i < kDlgFadeFrames; ++i) dlg.Update();
        ASSERT_EQ(dlg.phase, kDlgPhaseInput);

        DrawList_AddTexRect(nullptr, background, 0, 0, kScreenWidth, kScreenHeight, 0, 0, 320, 180, 0xFFFFFFFFu, 0,
                            kBackgroundLayer, 0);
        dlg.Draw();
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
    }

    Screenshot_Request();
    EXPECT_EQ(Screenshot_Save(nullptr), 1);
    EXPECT_TRUE(std::filesystem::exists(shots / "ScreenShot" / "00000000.png"));

    // The dialog body is the skin's dark blue; the corner of the screen is
    // still the background; the chosen (first) button is orange, the other
    // the plain dark blue-grey; the caption band runs across the bottom.
    const uint32_t body = Pixel(640, 340);
    EXPECT_LT(Channel(body, 16), 60);
    EXPECT_GT(Channel(body, 0), Channel(body, 16));
    const uint32_t corner = Pixel(4, 4);
    EXPECT_NE(corner & 0xFFFFFF, body & 0xFFFFFF);
    const uint32_t chosen = Pixel(640 - 120 - 90, 384);
    EXPECT_GT(Channel(chosen, 16), 150);
    EXPECT_LT(Channel(chosen, 0), 80);
    const uint32_t plain = Pixel(640 + 120 + 90, 384);
    EXPECT_LT(Channel(plain, 16), 80);

    DrawList_FreeDefault();
    DxTex_Release(background);
    SysWinSkin_Release();
    BMFont_ReleaseAll();
    PadInputLock_Reset();
}

}  // namespace
