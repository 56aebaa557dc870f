// The player-match room messages in real pixels over the staged sample game
// and its online background, with the shipped dialog table: the search and
// creation waits (pm_searching.png, pm_creating.png), a search that found
// no room as the room list shows it (pm_no_room.png), and the search that
// failed as its leave shows it (pm_search_failed.png); and the text of
// every message the rooms can show.
#include <gtest/gtest.h>

#include <vector>

#include "net/dialog/net_common_dialog.h"
#include "online/rooms/player_match_leave.h"
#include "online/rooms/player_match_room_list.h"
#include "online/rooms/scripted_managers.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/online_pictures.h"
#include "support/player_match_pictures.h"
#include "support/staged_screens.h"

namespace {

// Frames a dialog takes to open fully.
constexpr int32_t kOpenFrames = 30;

class PlayerMatchMessagePicture : public GlPictureTest<1280, 720> {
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
    void Settle() {
        for (int32_t frame = 0; frame < kOpenFrames; ++frame) NetCommonDlg_Update();
    }
    void Keep(const char* name) {
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            NetCommonDlg_Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
        // The message's box stands in the middle of the screen.
        EXPECT_GT(OnlinePictures_Bright(picture, 440, 330, 840, 390), 20) << name;
    }

    const std::filesystem::path shots = TALVORIN_SCREENSHOT_DIR;
    ImagePixels picture;
};

TEST_F(PlayerMatchMessagePicture, TheWaitsNothingFoundAndAFailedSearch) {
    NetCommonDlg_Open(27, 200, 0);
    Settle();
    EXPECT_EQ(NetCommonDlg_Cell(27, 3), "Searching for rooms...");
    Keep("pm_searching.png");
    NetCommonDlg_Close();
    NetCommonDlg_Open(29, 200, 0);
    Settle();
    Keep("pm_creating.png");
    NetCommonDlg_Close();

    // A search that found nothing: the room list says so once it gave up.
    ScriptedManagers managers;
    managers.searchCode = 1;
    CNetworkPlayerMatchRoomList list;
    list.Open(false);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowSearching);
    for (int32_t frame = 0; frame < kRoomListNothingFrames + 120 && list.State() == kPmListFetching; ++frame)
        list.Update();
    ASSERT_EQ(list.State(), kPmListNothingShown);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNothingShown);
    for (int32_t frame = 0; frame < kOpenFrames; ++frame) list.Update();
    EXPECT_EQ(list.State(), kPmListNothingShown) << "the message waits for the player";
    Keep("pm_no_room.png");
    NetCommonDlg_Close();

    NetPmLeave_OpenMessage(NetPmLeave_ForSearchError(-998));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 34);
    Settle();
    Keep("pm_search_failed.png");
}

// Every message the player-match rooms can show has its text in the
// shipped table.
TEST_F(PlayerMatchMessagePicture, EveryRoomMessageHasItsText) {
    std::vector<int32_t> rows = {27, 29, 30, kPmRowSearching, kPmRowNoRoom, kPmRowNothingShown, 42};
    for (int32_t reason = 1; reason <= 32; ++reason) rows.push_back(NetPmLeave_ForReason(reason, true).message);
    for (int32_t row : rows) {
        if (row < 0) continue;
        EXPECT_FALSE(NetCommonDlg_Cell(row, 3).empty()) << row;
        EXPECT_FALSE(NetCommonDlg_Cell(row, 1).empty()) << row;
    }
}

}  // namespace
