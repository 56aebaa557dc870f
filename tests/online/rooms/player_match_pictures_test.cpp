// The player-match room messages in real pixels over the staged sample game
// and its online background, with the shipped dialog table: the creation and
// search waits after the player decided on the game's own menus with the
// pad (pm_creating.png, pm_searching.png), a search that found
// no room as the room list shows it (pm_no_room.png), and the search that
// failed as its leave shows it (pm_search_failed.png), the room's notice
// after a battle (pm_room_notice_battle_over.png); and the text of every
// message the rooms can show.
#include <gtest/gtest.h>

#include <vector>

#include "files/lang_path.h"
#include "net/dialog/net_common_dialog.h"
#include "online/rooms/player_match_leave.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_room_list.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_search.h"
#include "online/rooms/scripted_managers.h"
#include "support/gl_picture.h"
#include "support/kept_screenshots.h"
#include "support/menu_pads.h"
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

// The player picks create, then search, on the player-match menu: the
// visit's menus open, the player decides on them with the pad, and the
// creation's and the search's waits show over the online background.
TEST_F(PlayerMatchMessagePicture, TheCreationAndTheSearchWaitAfterTheMenusDecided) {
    ScriptedManagers managers;
    managers.game.frames = 1000;
    managers.search.frames = 1000;
    MenuPads pads;
    NetPlayerMatchRootProcess process;
    const auto decideUntil = [&](int32_t state) {
        for (int32_t frame = 0; frame < 400 && process.Controller().State() != state; ++frame) {
            pads.Set(frame % 2 ? std::initializer_list<int32_t>{pads.Decide()} : std::initializer_list<int32_t>{});
            managers.Tick();
            process.Update();
        }
        pads.Set({});
        return process.Controller().State() == state;
    };
    const auto keep = [&](const char* name) {
        for (int32_t frame = 0; frame < kOpenFrames; ++frame) process.Update();
        Shoot([&] {
            NetNetworkBg_Draw(NetBgView_Instance());
            process.Draw();
        });
        picture = Picture();
        KeptScreenshots_Keep(shots, name);
        EXPECT_GT(OnlinePictures_Bright(picture, 440, 330, 840, 390), 20) << name;
    };
    process.Start(kPmRequestNone, kPmRootCreate);
    ASSERT_TRUE(decideUntil(kPmCreating)) << process.Controller().State();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowCreateWait);
    keep("pm_creating.png");

    NetLobbySteps_ResetAll();
    process.Start(kPmRequestNone, kPmRootSearch);
    ASSERT_TRUE(decideUntil(kPmSearching)) << process.Controller().State();
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowSearchWait);
    EXPECT_EQ(NetCommonDlg_Cell(kPmRowSearchWait, 3), "Searching for rooms...");
    keep("pm_searching.png");
    NetLobbySteps_ResetAll();
    NetSessionSearch_Reset();
}

TEST_F(PlayerMatchMessagePicture, NothingFoundAndAFailedSearch) {
    // A search that found nothing: the room list says so at once.
    ScriptedManagers managers;
    managers.searchCode = 1;
    CNetworkPlayerMatchRoomList list;
    list.Open(false);
    ASSERT_EQ(list.State(), kPmListNoRoom);
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kPmRowNoRoom);
    for (int32_t frame = 0; frame < kOpenFrames; ++frame) list.Update();
    EXPECT_EQ(list.State(), kPmListNoRoom) << "the message waits for the player";
    Keep("pm_no_room.png");
    NetCommonDlg_Close();

    NetPmLeave_OpenMessage(NetPmLeave_ForSearchError(-998));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), 34);
    Settle();
    Keep("pm_search_failed.png");
}

// A store refusal shows its system line in a box the player answers.
TEST_F(PlayerMatchMessagePicture, ASystemLineIsShownInABoxThePlayerAnswers) {
    ASSERT_TRUE(SysMessage_Load());
    MenuPads pads;
    NetPmLeave_OpenMessage(NetPmLeave_ForReason(18, true));
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetDlgTextRow);
    Settle();
    Keep("pm_room_closed.png");
    bool answered = false;
    for (int32_t frame = 0; frame < 120 && !answered; ++frame) {
        pads.Set(frame % 2 ? std::initializer_list<int32_t>{pads.Decide()} : std::initializer_list<int32_t>{});
        answered = !NetCommonDlg_Update();
    }
    EXPECT_TRUE(answered) << "the box ends once the player answers it";
    SysMessage_Clear();
}

// After a room battle the room's notice of the next match stands over the
// room in a box of its own, and every sub-kind's notice has its words.
TEST_F(PlayerMatchMessagePicture, TheRoomsNoticeAfterABattle) {
    for (int32_t subKind = 2; subKind <= 7; ++subKind) {
        const int32_t row = NetPm_RoomNoticeRow(subKind);
        if (row < 0) continue;
        EXPECT_FALSE(NetCommonDlg_Cell(row, 3).empty()) << row;
        EXPECT_FALSE(NetCommonDlg_Cell(row, 4).empty()) << row;
    }
    NetCommonDlg_Open(NetPm_RoomNoticeRow(2), 900, 0);
    EXPECT_EQ(NetCommonDlg_Cell(kPmRowBattleOver, 3), "The battle is over.");
    Settle();
    Keep("pm_room_notice_battle_over.png");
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
