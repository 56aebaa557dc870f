// The replay list in real pixels against stored goldens: the list of an
// empty slot file, twenty slots with locked and online rows, and the delete
// question open over them. The scene runs its own states from its entry,
// loading REP-DATA from a user folder through the slot flow. Inside the
// online menus the list stands over their header band.
#include <gtest/gtest.h>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "files/lang_path.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "gfx/golden_image.h"
#include "platform/os/folders.h"
#include "platform/store/store_user.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "replay_slot_samples.h"
#include "scene/scene_message_dlg.h"
#include "scene/scene_resource_thread.h"
#include "scene/sys_string.h"
#include "scene/sys_window.h"
#include "shell/settings_file.h"
#include "support/gl_picture.h"
#include "support/temp_folder.h"

namespace {

class ReplayListPicture : public GlPictureTest<kScreenWidth, kScreenHeight> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        Os_SetUserFolder(user.Path().string());
        StoreUser_Reset();
        LangPath_StartUp();
        BMFont_LoadLanguageSet(0);
        ASSERT_EQ(SysString_Load(), 1);
        ASSERT_GE(SysWinSkin_Load(), 1);
        DrawList_InitDefault();
        ReplayList_Reset();
        ReplaySaveFlow_Init();
        ReplaySaveFlow_SetAutoAnswer(false);
        ASSERT_TRUE(ReplaySaveFlow_LoadTexts());
        // The list's loader ends at its first poll, so each run shows the
        // same frames.
        SceneResourceThread_SetWaitOnPoll(true);
    }
    void TearDown() override {
        SceneResourceThread_SetWaitOnPoll(false);
        ReplayList_Reset();
        ReplaySaveFlow_Release();
        DrawList_FreeDefault();
        SysWinSkin_Release();
        GlPictureTest::TearDown();
    }
    void WriteSlots(int32_t used) {
        ReplaySlots slots;
        ReplaySlotSampleOptions options;
        options.used = used;
        options.locked = 3;
        options.onlineKinds = true;
        options.framesPerRound = 60;
        ReplaySlotSample_Fill(slots, options);
        SaveFolder_Ensure();
        ASSERT_TRUE(DiskFile_WriteWhole(DiskPath_Locate(ReplaySaveFlow_FilePath(), DiskPathUse::Write), slots.Data(),
                                        kReplaySlotFileBytes));
    }
    // Frames of the scene (and of the slot flow, as the game steps it) until
    // the list takes input.
    void RunToList() {
        for (int32_t frame = 0; frame < 200 && scene.state != kRepListInput; ++frame) {
            ReplaySaveFlow_Step();
            scene.Update();
        }
        ASSERT_EQ(scene.state, kRepListInput);
        // The caption slides in and the cursor fades in over the next frames.
        for (int32_t frame = 0; frame < 10; ++frame) scene.Update();
    }
    void ExpectPicture(const char* name) {
        DxDevice_SetRenderTarget(0, nullptr);
        DxDevice_Clear(kDxClearTarget, 0xFF000000u);
        DrawList_Reset(DrawList_Default());
        scene.Draw();
        ASSERT_EQ(DrawList_Flush(nullptr), 1);
        const size_t lit = ExpectMatchesGolden(ImageHalved(ReadBackBuffer(kScreenWidth, kScreenHeight)),
                                               std::string(TALVORIN_SAVE_GOLDENS) + "/" + name + ".png");
        EXPECT_GT(lit, 1000u);
    }

    const TempFolder user{"talvorin-replay-list-picture"};
    ReplayListScene scene;
};

TEST_F(ReplayListPicture, AnEmptySlotFileShowsItsMessage) {
    WriteSlots(0);
    RunToList();
    EXPECT_EQ(scene.viewCount, 0);
    ExpectPicture("replay_list_empty");
}

TEST_F(ReplayListPicture, TwentySlotsShowTheirRowsLocksAndScrollBar) {
    WriteSlots(20);
    RunToList();
    EXPECT_EQ(scene.viewCount, 20);
    ExpectPicture("replay_list_twenty");
    // The delete question over the list, on the fourth (unlocked) row.
    for (int32_t press = 0; press < 3; ++press) {
        ReplayListKeys down;
        down.down = true;
        scene.ListInput(down);
        scene.ListInput(ReplayListKeys{});
    }
    for (int32_t frame = 0; frame < 30; ++frame) scene.Update();
    ASSERT_EQ(g_ReplayListPlace.cursor, 3);
    ReplayListKeys remove;
    remove.remove = true;
    scene.ListInput(remove);
    ASSERT_EQ(scene.state, kRepListAskDelete);
    for (int32_t frame = 0; frame < 30 && scene.dialog.phase != kDlgPhaseInput; ++frame) scene.Update();
    ExpectPicture("replay_list_delete_question");
}

// Inside the online menus the headings, the rule and the rows stand over
// the menus' header band (layers 100 and 101), whose rules would otherwise
// cover the headings' tops.
TEST_F(ReplayListPicture, InsideTheOnlineMenusTheListStandsOverTheHeaderBand) {
    WriteSlots(3);
    scene.embedded = true;
    RunToList();
    DrawList_Reset(DrawList_Default());
    scene.Draw();
    const auto quadsIn = [](int32_t layer) {
        int32_t quads = 0;
        const DxDrawList& list = *DrawList_Default();
        for (const DrawNode* node = list.layers[layer].next; node && node->kind != kDrawCmdHead; node = node->next)
            if (node->kind == kDrawCmdQuad) ++quads;
        return quads;
    };
    EXPECT_GT(quadsIn(120), 0) << "the headings and the rule over the band";
    EXPECT_GT(quadsIn(122), 0) << "the rows over the band";
    DrawList_Reset(DrawList_Default());
}

}  // namespace
