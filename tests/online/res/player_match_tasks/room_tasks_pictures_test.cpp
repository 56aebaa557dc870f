// The room creation task in real pixels over the staged sample game, with
// the online background, the shipped tables and the game's own create menu:
// the room name being typed with its caret (room-create-caret.png) and an
// empty name answered with dialog row 96 over the menu
// (room-create-empty-name.png). The text entry is scripted.
#include <gtest/gtest.h>


#include "net/dialog/net_common_dialog.h"
#include "online/dialogs/ime_dialog.h"
#include "online/dialogs/menu_results.h"
#include "online/res/player_match_tasks/menu_links.h"
#include "online/screens/player_match/create_menu.h"
#include "replay/save/net_save_texts.h"
#include "room_task_fakes.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/online_pictures.h"
#include "support/player_match_pictures.h"
#include "support/staged_screens.h"

namespace {

// Joins one room flow and one scripted text entry to the GL target and the staged screens.
// TearDown undoes SetUp in reverse order, and gtest runs it even when the assertion ending SetUp
// fails, so PlayerMatchPictures_Stop may follow a start that returned false.
class RoomTaskPicture : public GlPictureTest<1280, 720> {
protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        KeptScreenshots_Start(shots);
        StagedScreens_Start();
        ASSERT_TRUE(PlayerMatchPictures_Start());
    }
    void TearDown() override {
        PlayerMatchPictures_Stop();
        StagedScreens_Stop();
        GlPictureTest::TearDown();
    }
    // The background goes first so that the menu lies over it. The pixels stay in picture for
    // checks after the file is kept.
    void Keep(const char* name, NetRoomCreateTask& task) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            task.Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
    NetRoomTaskFlow flow;
    FakeTextEntry text;
};

TEST_F(RoomTaskPicture, TheRoomNameWithItsCaretAndTheEmptyNameMessage) {
    flow.personaName = "Alpha";
    CPlayerMatchRootCreateMenuProcess menu;
    NetRoomCreateMenuLink link(menu);
    NetRoomCreateTask task(flow, link, text);
    task.Start(0);
    // The bound turns a menu that never reaches its input state into a failed assertion instead of
    // an endless loop.
    for (int32_t frame = 0; frame < 120 && menu.state != kPmCreateInput; ++frame) task.Update();
    ASSERT_EQ(menu.state, kPmCreateInput) << "the task starts the menu once it has opened";
    EXPECT_EQ(menu.roomName, "Alpha");

    task.entry.OpenNameEntry();
    ASSERT_FALSE(text.opened.empty());
    EXPECT_EQ(text.opened.back().text, "Alpha");
    text.result = kNetImeEntering;
    text.typed = "Dusk Court";
    // Four characters in, the caret falls between "Dusk" and the space, and the first update draws
    // it visible.
    text.caret = 4;
    task.Update();
    ASSERT_EQ(CPlayerMatchCreateMenuDrawData_Get().text1, "Dusk_ Court");
    Keep("room-create-caret.png", task);
    EXPECT_GT(OnlinePictures_Bright(picture, 850, 175, 1130, 201), 30) << "the room name with its caret";

    text.result = kNetImeEmpty;
    task.Update();
    ASSERT_EQ(task.entry.state, kNetCreateMessage);
    // The task enters its message state at once, but the dialog may need further updates before it
    // counts as shown.
    for (int32_t frame = 0; frame < 30 && !NetCommonDlg_IsShown(); ++frame) task.Update();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomNameEmptyRow);
    // Twenty more updates let the dialog move on from its first shown frame before the picture is
    // taken.
    for (int32_t frame = 0; frame < 20; ++frame) task.Update();
    Keep("room-create-empty-name.png", task);
}

}  // namespace
