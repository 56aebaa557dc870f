// The top machine's failures end the online mode: a loader in use or an
// entry it does not know put it into its failed state, which it keeps; the
// connection test's outcomes and the error exit's rows; an upload that
// failed shows its row, a link lost while uploading takes the error exit;
// why the scene is entered, and the member-data wait of a return.
#include <gtest/gtest.h>

#include "net/dialog/net_common_dialog.h"
#include "net/net_cloud_slots.h"
#include "battle/records/net_session_state.h"
#include "online/flow/boot_loader.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/online_scene.h"
#include "shell/scene_state.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/room_entry_process.h"
#include "online/screens/boards/board_windows.h"
#include "replay/list/replay_list_scene.h"
#include "services/online_status.h"
#include "services/webapi_request.h"

namespace {

class TopMachineTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_NetMenuBoot.state = kNetBootIdle;
        g_NetMenuTop = NetMenuTop{};
    }
};

TEST_F(TopMachineTest, ABeginTheMachineCannotServeFailsAndKeepsFailing) {
    struct Case {
        const char* name;
        int32_t loaderState;
        int32_t topState;
        int32_t entryKind;
    };
    const Case cases[] = {
        {"the loader is in use", kNetBootRunning, kNetTopStopped, kNetTopEntryFresh},
        {"the machine is not stopped", kNetBootIdle, kNetTopSigningIn, kNetTopEntryFresh},
        {"an entry kind above 12", kNetBootIdle, kNetTopStopped, 13},
        {"an entry whose screen the game does not have yet", kNetBootIdle, kNetTopStopped, 5},
    };
    for (const Case& c : cases) {
        g_NetMenuBoot.state = c.loaderState;
        g_NetMenuTop.state = c.topState;
        EXPECT_FALSE(NetMenuTop_Begin(c.entryKind, 0, 0)) << c.name;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopFailed) << c.name;
        for (int32_t frame = 0; frame < 3; ++frame) EXPECT_EQ(NetMenuTop_Update(), -1) << c.name;
        EXPECT_EQ(g_NetMenuBoot.state.load(), c.loaderState) << c.name << ": a loader in use is left alone";
        g_NetMenuBoot.state = kNetBootIdle;
        g_NetMenuTop = NetMenuTop{};
    }
}

// A casual match's room visit: a network lost while it runs takes the error
// exit with the state's code; the reset ends the visit.
TEST_F(TopMachineTest, ANetworkLostInACasualRoomVisitTakesTheErrorExit) {
    struct Case {
        const char* name;
        bool fault;
        int32_t link;
        int32_t code;
    };
    const Case cases[] = {
        {"the service faulted", true, 0, 2},
        {"the link went down", false, kNetStatusLost, 1},
    };
    // The room panel opens and closes as on the online menus' scene.
    g_SceneState.scene = kSceneOnlineMenu;
    NetQuickFadeWindow_ClaimManager();
    for (const Case& c : cases) {
        g_NetMenuTop.state = kNetTopRootMenu;
        NetMenuTop_EndRootMenu(3);
        ASSERT_EQ(g_NetMenuTop.state, kNetTopCasualRoom) << c.name;
        EXPECT_EQ(NetMenuTop_RoomEntry().state, kNetEntryRunning) << c.name;
        EXPECT_EQ(NetMenuTop_RoomEntry().room.side, 1) << c.name << ": the room list first";
        NetOnlineStatus_Get().serviceFault = c.fault;
        NetOnlineStatus_Get().linkStatus = c.link;
        for (int32_t frame = 0; frame < 300 && g_NetMenuTop.state == kNetTopCasualRoom; ++frame) NetMenuTop_Update();
        EXPECT_EQ(g_NetMenuTop.state, kNetTopErrorUnwind) << c.name;
        EXPECT_EQ(g_NetMenuTop.errorCode, c.code) << c.name;
        NetOnlineStatus_Get() = NetOnlineStatus{};
        NetMenuTop_Reset();
        EXPECT_EQ(NetMenuTop_RoomEntry().state, kNetEntryIdle) << c.name;
        g_NetMenuTop = NetMenuTop{};
    }
    NetQuickFadeWindow_ReleaseManager();
    g_SceneState.scene = 0;
}

TEST_F(TopMachineTest, AnUnknownStateFails) {
    g_NetMenuTop.state = 7;
    EXPECT_EQ(NetMenuTop_Update(), -1);
    EXPECT_EQ(g_NetMenuTop.state, kNetTopFailed);
}

TEST_F(TopMachineTest, TheConnectionTestTellsItsOutcomesInOrderAndTheErrorExitTheirRows) {
    struct Case {
        const char* name;
        bool fault;
        uint32_t link;
        uint32_t service;
        int32_t code;
        int32_t row;
    };
    const Case cases[] = {
        {"all well", false, kNetStatusOnline, kNetStatusOnline, -1, -1},
        {"the service faulted", true, 0, 0, 2, kNetRowNetworkGone},
        {"the fault is tested first", true, kNetStatusLost, kNetStatusLost, 2, kNetRowNetworkGone},
        {"the link went down", false, kNetStatusOnline | kNetStatusLost, kNetStatusLost, 1, kNetRowConnectionLost},
        {"signed out", false, kNetStatusOnline, kNetStatusLost, 0, kNetRowSignedOut},
    };
    for (const Case& c : cases) {
        NetOnlineStatus_Get().serviceFault = c.fault;
        NetOnlineStatus_Get().linkStatus = c.link;
        NetServiceStatus_Word() = c.service;
        EXPECT_EQ(NetMenuTop_ConnectionError(), c.code) << c.name;
        if (c.code >= 0) EXPECT_EQ(NetMenuTop_ErrorRow(c.code), c.row) << c.name;
    }
    NetOnlineStatus_Get() = NetOnlineStatus{};
    NetServiceStatus_Word() = 0;
    EXPECT_EQ(NetMenuTop_ErrorRow(5), kNetRowNetworkGone) << "any other code";
}

// The boards and the replay list open through the sub-screen host; the
// machine's reset lets the list go as if backed out.
TEST_F(TopMachineTest, TheTopMenusEndLeavesTakesTheErrorExitOpensAScreenOrSaysTheItemIsNotInYet) {
    struct Case {
        int32_t result;
        int32_t state;
        int32_t errorCode;
    };
    const Case cases[] = {
        {13, kNetTopLeaving, -1},     {14, kNetTopLeaving, -1},     {18, kNetTopLeaving, -1},
        {15, kNetTopErrorUnwind, 2},  {16, kNetTopErrorUnwind, 1},  {17, kNetTopErrorUnwind, 0},
        {3, kNetTopCasualRoom, -1},   {8, kNetTopRootNotice, -1},   {4, kNetTopPlayerMatchMenu, -1},   {11, kNetTopReplayList, -1},
        {10, kNetTopRankingBoard, -1}, {12, kNetTopReplayBoard, -1},
    };
    for (const Case& c : cases) {
        g_NetMenuTop.errorCode = -1;
        g_NetMenuTop.state = kNetTopRootMenu;
        NetMenuTop_EndRootMenu(c.result);
        EXPECT_EQ(g_NetMenuTop.state, c.state) << c.result;
        EXPECT_EQ(g_NetMenuTop.errorCode, c.errorCode) << c.result;
        if (c.state == kNetTopRootNotice) {
            EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowNotYet) << c.result;
            // Answered, the top menu opens again.
            NetCommonDlg_CloseAndReset();
            EXPECT_EQ(NetMenuTop_Update(), 0);
            EXPECT_EQ(g_NetMenuTop.state, kNetTopRootMenu) << c.result;
        }
        if (c.state == kNetTopRankingBoard || c.state == kNetTopReplayBoard) {
            EXPECT_EQ(g_NetRankingBoard.state, kNetBoardWaitScreen) << c.result;
            EXPECT_EQ(g_NetRankingBoard.group, c.state == kNetTopRankingBoard ? kNetBoardRanking : kNetBoardReplay);
            EXPECT_EQ(g_NetSubScreenHost.state, kNetSubBoard);
        }
        if (c.state == kNetTopReplayList) {
            EXPECT_EQ(g_NetSubScreenHost.state, kNetSubReplayList);
            ASSERT_NE(ReplayList_Current(), nullptr);
            EXPECT_TRUE(ReplayList_Current()->embedded);
        }
        NetMenuTop_Reset();
        EXPECT_EQ(ReplayList_Current(), nullptr) << c.result;
        EXPECT_FALSE(ReplayList_ModeFlags().embedded) << c.result;
    }
}

// Player match opens the player-match root menu on the host; its choice
// starts the visit with that choice, a cancel leads back to the top menu.
TEST_F(TopMachineTest, PlayerMatchOpensItsRootMenuWhoseChoiceStartsTheVisit) {
    struct Case {
        const char* name;
        int32_t outcome;
        int32_t state;
        int32_t firstVisitState;
    };
    const Case cases[] = {
        {"search", kPmRootSearchDone, kNetTopPlayerMatch, kPmSearchMenu},
        {"create", kPmRootCreateDone, kNetTopPlayerMatch, kPmCreateMenu},
        {"cancelled", kPmRootCancelled, kNetTopRootMenu, 0},
    };
    for (const Case& c : cases) {
        NetSubScreen_Begin();
        g_NetMenuTop.state = kNetTopRootMenu;
        NetMenuTop_EndRootMenu(4);
        ASSERT_EQ(g_NetMenuTop.state, kNetTopPlayerMatchMenu) << c.name;
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubPlayerMatch) << c.name;
        NetPlayerMatchMenuScreen& screen = g_NetSubScreenHost.playerMatch;
        EXPECT_TRUE(screen.IsShowing(kPmItemRootMenu)) << c.name;
        EXPECT_TRUE(screen.rootMenu.twoChoices) << c.name << ": search and create only";
        // The player's choice ends the root menu.
        screen.rootMenu.outcome = c.outcome;
        screen.Finish();
        EXPECT_EQ(NetMenuTop_Update(), 0);
        EXPECT_EQ(g_NetMenuTop.state, c.state) << c.name;
        if (c.state == kNetTopPlayerMatch) {
            NetPlayerMatchController& visit = NetPlayerMatchRootProcess_Get().Controller();
            EXPECT_EQ(visit.State(), kPmOpen) << c.name;
            EXPECT_EQ(NetMenuTop_Update(), 0);
            EXPECT_EQ(visit.State(), c.firstVisitState) << c.name;
        }
        NetMenuTop_Reset();
        EXPECT_EQ(NetPlayerMatchRootProcess_Get().Controller().State(), 0) << c.name << ": the reset ends the visit";
        g_NetMenuTop = NetMenuTop{};
    }
    CPlayerMatchRootMenuConfig_Get().Reset();
}

TEST(OnlineSceneEntry, AReturnIsOfTheSessionsKindAndAnyOtherKindIsAFreshVisit) {
    struct Case {
        const char* name;
        int32_t onlineBattle;
        int32_t sessionKind;
        int32_t entryKind;
    };
    const Case cases[] = {
        {"no online battle", 0, kNetModeRanked, kNetTopEntryFresh},
        {"back from a casual or rank match", 1, kNetModeRanked, kNetTopEntryMatchReturn},
        {"back from a room's battle", 1, kNetModeRoom, kNetTopEntryRoomReturn},
        {"a battle of no session kind", 1, kNetOffline, kNetTopEntryFresh},
        {"a kind the menus do not know", 1, 7, kNetTopEntryFresh},
    };
    for (const Case& c : cases) EXPECT_EQ(NetMenuScene_EntryKind(c.onlineBattle, c.sessionKind), c.entryKind) << c.name;
}

// A visit that asked for the pad and left before one was chosen (a forced
// return to the title) leaves the first pad to the next visit, whose
// dialogs it answers.
TEST_F(TopMachineTest, AFreshVisitAfterAnUnchosenPadGivesTheMenusTheFirstPad) {
    ASSERT_FALSE(NetMenuTop_HasJoinRequest());
    NetMenuInput_SetOwnerPad(-1);
    g_SceneEntered = kEnteredJust;
    NetMenuScene_Update();
    EXPECT_EQ(NetMenuInput_OwnerPad(), 0);
    EXPECT_EQ(g_NetMenuTop.entryKind, kNetTopEntryFresh);
    NetMenuTop_Reset();
    NetMenuBoot_Reset();
}

// The member data is complete at once (no match report runs): the message
// still shows 60 frames, then closes by itself, and the link lost at the
// match's end takes the error exit.
TEST_F(TopMachineTest, TheMemberDataMessageOfAReturnShowsAtLeastASecond) {
    NetCommonDlg_EnsureLoaded();
    g_NetMenuTop.state = kNetTopWaitMembers;
    g_NetMenuTop.entryKind = kNetTopEntryMatchReturn;
    g_NetMenuTop.entryValue = kNetStateLinkLost;
    ASSERT_TRUE(NetMenuTop_CheckSessionReady());
    NetCommonDlg_Open(kNetRowWaitingMembers, kNetTopDialogPriority, 0);
    for (int32_t frame = 1; frame < kNetTopMemberWaitFrames; ++frame) {
        EXPECT_EQ(NetMenuTop_Update(), 0);
        ASSERT_EQ(g_NetMenuTop.state, kNetTopWaitMembers) << frame;
        EXPECT_FALSE(g_NetMenuTop.closeRequested) << frame;
    }
    int32_t frames = 0;
    while (g_NetMenuTop.state == kNetTopWaitMembers && frames < 120) {
        NetMenuTop_Update();
        ++frames;
    }
    EXPECT_TRUE(g_NetMenuTop.closeRequested);
    EXPECT_EQ(g_NetMenuTop.state, kNetTopErrorUnwind);
    EXPECT_EQ(g_NetMenuTop.errorCode, 1) << "the link's row";
    NetCommonDlg_CloseAndReset();
}

}  // namespace
