// The question a player meets at start-up when there is no SYS-DATA yet,
// drawn by the save flow's own dialog in a headless window and held against
// a stored golden picture.
#include <gtest/gtest.h>

#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "platform/os/folders.h"
#include "platform/store/store_user.h"
#include "replay/save/save_records.h"
#include "replay/save/system_save_flow.h"
#include "scene/scene_message_dlg.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "support/gl_picture.h"
#include "support/temp_folder.h"

namespace {

class SaveQuestionPicture : public GlPictureTest<kScreenWidth, kScreenHeight> {};

TEST_F(SaveQuestionPicture, AMissingSysDataAsksToMakeNewSaveData) {
    // The folder starts without a SYS-DATA, which is what makes the load below stop at its
    // question.
    const TempFolder user{"talvorin-save-picture"};
    Os_SetUserFolder(user.Path().string());
    StoreUser_Reset();
    LangPath_StartUp();
    BMFont_LoadLanguageSet(0);
    ASSERT_EQ(SysString_Load(), 1);
    ASSERT_GE(SysWinSkin_Load(), 1);
    DrawList_InitDefault();
    SaveDataFiles_Reset();
    SaveDataFlow_Init();
    // With automatic answers on, the flow would answer the question itself after a moment and move
    // on, so the dialog might be gone before it is drawn.
    SaveDataFlow_SetAutoAnswer(false);
    ASSERT_TRUE(SaveDataFlow_LoadTexts());

    SaveDataFlow_StartLoad();
    CSceneMessageDlg* dialog = SaveDataFlow_Dialog();
    // Entering the question state is not enough: the dialog must also have reached its input phase
    // before its picture is taken. The limit of 60 steps turns a stuck flow into a failure at the
    // asserts below instead of an endless loop.
    for (int32_t frame = 0; frame < 60 && !(SaveDataFlow_State() == kSaveFlowAskCreateOnLoad && dialog->phase == kDlgPhaseInput); ++frame)
        SaveDataFlow_Step();
    ASSERT_EQ(SaveDataFlow_State(), kSaveFlowAskCreateOnLoad);
    ASSERT_EQ(dialog->phase, kDlgPhaseInput);
    ASSERT_EQ(dialog->lines, std::vector<std::string>{"No save data was found. Make new save data?"});

    DxDevice_SetRenderTarget(0, nullptr);
    // Opaque black gives the pixels the dialog leaves untouched a known value for the comparison.
    DxDevice_Clear(kDxClearTarget, 0xFF000000u);
    SaveDataFlow_Draw();
    ASSERT_EQ(DrawList_Flush(nullptr), 1);
    const size_t lit = ExpectMatchesGolden(ImageHalved(ReadBackBuffer(kScreenWidth, kScreenHeight)),
                                           std::string(TALVORIN_SAVE_GOLDENS) + "/missing_sys_data_question.png");
    // A nearly empty frame must not pass just because the golden picture is equally empty.
    EXPECT_GT(lit, 1000u);

    SaveDataFlow_Release();
    DrawList_FreeDefault();
    SysWinSkin_Release();
}

}  // namespace
