// The top machine's failures end the online mode: a loader in use or an
// entry it does not know put it into its failed state, which it keeps; the
// connection test's outcomes and the error exit's rows; an upload that
// failed shows its row, a link lost while uploading takes the error exit;
// why the scene is entered, what its leave waits for and what each exit
// result lets go of, and the member-data wait of a return; each row
// of the top menu opens the screen its label names, under the header band
// of its title; a lobby join that waits goes to the player-match visit's
// join by lobby id.
#include <gtest/gtest.h>

#include "files/file_test_support.h"
#include "files/lang_path.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_cloud_slots.h"
#include "net/net_online_data.h"
#include "net/net_profile.h"
#include "net/rooms/versus_tally.h"
#include "battle/records/net_session_state.h"
#include "online/flow/boot_loader.h"
#include "online/dialogs/menu_input.h"
#include "online/flow/online_scene.h"
#include "shell/scene_state.h"
#include "online/flow/top_machine.h"
#include "online/res/board_loader.h"
#include "online/res/chara_picture_entries.h"
#include "online/res/resource_record.h"
#include "online/ui/net_illust_switcher.h"
#include "online/res/online_csv.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/invite_join.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/room_entry_process.h"
#include "online/ui/net_header_anim.h"
#include "online/rooms/root_menu_process.h"
#include "online/screens/boards/board_windows.h"
#include "replay/list/replay_list_scene.h"
#include "scene/scene_resource_thread.h"
#include "services/online_status.h"
#include "services/store_sdk.h"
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

// The menus' backgrounds run only once the load is done. A choice naming a
// stage of its own switches the menu background to it (a random stage, an
// unvalidated choice or the stage shown ask for nothing); the scene's leave
// stops the switcher, waiting for a switch under way to end first.
TEST_F(TopMachineTest, TheMenuBackgroundFollowsTheChosenStageAndTheLeaveWaitsForItsSwitch) {
    NetMenuBgSwitcher& switcher = g_NetMenuBoot.bgSwitcher;
    // Each poll of the background's loader waits for it, as in a pinned run.
    SceneResourceThread_SetWaitOnPoll(true);
    switcher.Init();
    NetStageBg_SetCurrent(1);
    g_NetMenuTop.musicStarted = true;
    NetMatchEntry_SetLocal(g_NetOnlineLocal, 0, 1, 3, -1, 0, 0, 0);
    g_NetMenuBoot.state = kNetBootRunning;
    NetMenuTop_Update();
    EXPECT_EQ(switcher.state, kNetBgSwitchWaiting) << "not stepped while the load runs";
    EXPECT_FALSE(NetMenuBoot_StopBackground());
    g_NetMenuBoot.state = kNetBootDone;
    NetMenuTop_Update();
    EXPECT_EQ(g_NetMenuBgRequest.shownStage, 3);
    EXPECT_EQ(switcher.state, kNetBgSwitchLoading);
    int32_t frames = 0;
    while (NetMenuBoot_StopBackground() && frames < 100) ++frames;
    EXPECT_GE(frames, 2 * kNetBgSwitchFadeFrames) << "the switch faded out and back before the stop";
    EXPECT_EQ(switcher.state, kNetBgSwitchStopped);

    struct Case {
        const char* name;
        int32_t stage;
        bool validated;
    };
    const Case cases[] = {
        {"a random stage", 0, true},
        {"the stage shown", 3, true},
        {"a choice not validated", 5, false},
    };
    for (const Case& c : cases) {
        switcher.Init();
        NetMatchEntry_SetLocal(g_NetOnlineLocal, 0, 1, c.stage, -1, 0, 0, 0);
        g_NetOnlineLocal.selection.flagB = c.validated ? 0 : 1;
        g_NetMenuTop.followedStage = 0;
        NetMenuTop_Update();
        EXPECT_EQ(switcher.state, kNetBgSwitchWaiting) << c.name;
        EXPECT_EQ(g_NetMenuBgRequest.shownStage, 3) << c.name;
    }
    g_NetOnlineLocal.selection.ResetAll();
    NetStageBg_SetCurrent(0);
    SceneResourceThread_SetWaitOnPoll(false);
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

// What the top menu's end leads to, by the top menu's process result: the
// leave, the error exits, and the results no row gives. The boards and the
// replay list open through the sub-screen host; the machine's reset lets
// the list go as if backed out.
TEST_F(TopMachineTest, TheTopMenusEndLeavesTakesTheErrorExitOpensAScreenOrSaysTheItemIsNotInYet) {
    struct Case {
        int32_t result;
        int32_t state;
        int32_t errorCode;
    };
    const Case cases[] = {
        {13, kNetTopLeaving, -1},     {14, kNetTopLeaving, -1},     {18, kNetTopRootMenu, -1},
        {15, kNetTopErrorUnwind, 2},  {16, kNetTopErrorUnwind, 1},  {17, kNetTopErrorUnwind, 0},
        {3, kNetTopCasualRoom, -1},   {4, kNetTopCasualRoom, -1},   {8, kNetTopRootMenu, -1},
        {7, kNetTopRootNotice, -1},   {11, kNetTopReplayList, -1},  {10, kNetTopRankingBoard, -1},
        {12, kNetTopReplayBoard, -1},
    };
    for (const Case& c : cases) {
        g_NetMenuTop.errorCode = -1;
        g_NetMenuTop.state = kNetTopRootMenu;
        NetMenuTop_EndRootMenu(c.result);
        EXPECT_EQ(g_NetMenuTop.state, c.state) << c.result;
        EXPECT_EQ(g_NetMenuTop.errorCode, c.errorCode) << c.result;
        // The online settings leave for the online character select.
        EXPECT_EQ(g_NetMenuTop.exitRequest.kind, c.result == 8 ? kNetExitSelect : kNetExitNone) << c.result;
        NetMenuExit_Clear(g_NetMenuTop.exitRequest);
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
        if (c.result == 4) EXPECT_TRUE(NetMenuTop_RoomEntry().IsRanked()) << "the rank match's room visit";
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

// Every row of the top menu, and both entries of Player Match's sub-list,
// opens what its label says: the label as the game's text table holds it
// (the sub-list's bars are named from the player-match menu's table), then
// the row's value through the top menu's process to the screen the machine
// opens. A row whose screen is not in the game yet says so.
class TopMenuRowsTest : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        DxFile_SetSearchPath(kLangPathLanguageSlot, "en/");
        ASSERT_TRUE(texts.Read(kNetRootMenuText));
        ASSERT_TRUE(texts.Read(kNetPlayerMatchRootMenuText));
    }
    void TearDown() override {
        g_NetMenuTop = NetMenuTop{};
        FileLayerTest::TearDown();
    }

    NetCsvTables texts;
};

TEST_F(TopMenuRowsTest, EachRowAndSubRowOpensTheScreenOfItsLabel) {
    constexpr int32_t kMain = -1;
    struct Case {
        int32_t row;
        int32_t subRow;  // kMain: the row itself
        const char* label;
        int32_t state;
        int32_t visitState;  // the player-match visit's first screen
    };
    const Case cases[] = {
        {0, kMain, "Casual Match", kNetTopCasualRoom, 0},
        {1, kMain, "Rank Match", kNetTopCasualRoom, 0},
        {2, 0, "Create a Room", kNetTopPlayerMatch, kPmCreateMenu},
        {2, 1, "Search for Rooms", kNetTopPlayerMatch, kPmSearchMenu},
        {3, kMain, "Online Settings", kNetTopRootMenu, 0},
        {4, kMain, "Ranking", kNetTopRankingBoard, 0},
        {5, kMain, "Replays", kNetTopReplayList, 0},
        {6, kMain, "Replay Board", kNetTopReplayBoard, 0},
        {7, kMain, "Back to Main Menu", kNetTopLeaving, 0},
    };
    // The sub-rows' bars carry the player-match menu's create and search
    // names.
    constexpr int32_t kSubRowNameRows[kNetWinSubRows] = {4, 3};
    g_SceneState.scene = kSceneOnlineMenu;
    NetQuickFadeWindow_ClaimManager();
    NetHeaderAnim::Instance().BuildSets(nullptr);
    for (const Case& c : cases) {
        const std::string what = c.label;
        NetHeaderAnim::Instance().Reset();
        const char* label = c.subRow == kMain ? texts.Cell(kNetRootMenuText, c.row)
                                              : texts.Cell(kNetPlayerMatchRootMenuText, kSubRowNameRows[c.subRow]);
        ASSERT_NE(label, nullptr) << what;
        EXPECT_STREQ(label, c.label) << "row " << c.row << " sub-row " << c.subRow;
        const int32_t value = c.subRow == kMain ? NetSearchWindow_RowValue(c.row) : NetSearchWindow_SubRowValue(c.subRow);
        // The last row asks first; its yes ends the menu as left.
        const int32_t endKind = value == kNetRootValueLeave ? kNetRootEndLeft : value + 1;
        NetSubScreen_Begin();
        g_NetMenuTop.state = kNetTopRootMenu;
        NetMenuTop_EndRootMenu(NetRootMenu_ResultOf(endKind));
        EXPECT_EQ(g_NetMenuTop.state, c.state) << what;
        EXPECT_EQ(g_NetMenuTop.exitRequest.kind, c.row == 3 ? kNetExitSelect : kNetExitNone) << what;
        if (c.state == kNetTopCasualRoom) {
            // The room visit, as a rank match under the rank match's band
            // for its row.
            EXPECT_EQ(NetMenuTop_RoomEntry().IsRanked(), c.row == 1) << what;
            if (c.row == 1) EXPECT_EQ(NetHeaderAnim::Instance().state, 7) << "the rank match's band opens";
        }
        if (c.state == kNetTopPlayerMatch) {
            NetPlayerMatchController& visit = NetPlayerMatchRootProcess_Get().Controller();
            EXPECT_EQ(visit.State(), kPmOpen) << what;
            EXPECT_EQ(NetMenuTop_Update(), 0);
            EXPECT_EQ(visit.State(), c.visitState) << what;
            // The header band carries the title of the road taken.
            const NetHeaderAnim& header = NetHeaderAnim::Instance();
            EXPECT_EQ(header.IsPlayerMatchCreate(), c.visitState == kPmCreateMenu) << what;
            EXPECT_EQ(header.IsPlayerMatchSearch(), c.visitState == kPmSearchMenu) << what;
        }
        NetCommonDlg_CloseAndReset();
        NetMenuTop_Reset();
        g_NetMenuTop = NetMenuTop{};
    }
    NetHeaderAnim::Instance().ReleaseSets();
    NetQuickFadeWindow_ReleaseManager();
    g_SceneState.scene = 0;
}

// Backing out of the player-match visit opens the player-match root menu on
// the host; its choice starts the visit again with that choice, a cancel
// leads back to the top menu.
TEST_F(TopMachineTest, ThePlayerMatchRootMenusChoiceStartsTheVisit) {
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
        NetSubScreen_OpenPlayerMatchMenu(nullptr, nullptr);
        g_NetMenuTop.state = kNetTopPlayerMatchMenu;
        NetPlayerMatchMenuScreen& screen = g_NetSubScreenHost.playerMatch;
        ASSERT_TRUE(screen.IsShowing(kPmItemRootMenu)) << c.name;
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

// A lobby join that waits ends the top menu with its join: the visit takes
// the lobby's id at once (the request is spent) and joins it. A request
// dropped while the menu wound down (the 18 of the table above) opens the
// top menu again.
TEST_F(TopMachineTest, TheTopMenusJoinResultJoinsTheAskedLobbyThroughThePlayerMatchVisit) {
    LaunchLobby_Request(0x01840000000004d2ull);
    g_NetMenuTop.state = kNetTopRootMenu;
    NetMenuTop_EndRootMenu(kNetRootResultJoin);
    EXPECT_EQ(g_NetMenuTop.state, kNetTopPlayerMatch);
    EXPECT_FALSE(LaunchLobby_IsRequested());
    NetPlayerMatchController& visit = NetPlayerMatchRootProcess_Get().Controller();
    EXPECT_EQ(NetMenuTop_Update(), 0);
    EXPECT_EQ(visit.State(), kPmExternalJoin);
    EXPECT_EQ(NetInviteJoin_Get().state, kInviteReady);
    EXPECT_STREQ(NetInviteJoin_Get().sessionId, "109212290963735762");
    NetMenuTop_Reset();
    NetInviteJoin_Reset();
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

// Each exit result lets go of as much as the game's next scene leaves
// unused: a battle comes back to the menus and keeps their small part with
// the player-match part, a replay keeps the small part, character select
// keeps only the player-match boards, the end of the flow keeps nothing; a
// failure or a result the flow does not know ends the game.
TEST(OnlineScene, EachExitResultLetsGoOfItsLevel) {
    struct Case {
        const char* name;
        int32_t result;
        int32_t level;
        bool keepBoards;
        bool failed;
    };
    const Case cases[] = {
        {"no result", 0, -1, false, false},
        {"a battle", kNetTopResultBattle, kNetReleaseLarge, false, false},
        {"character select with its defaults", kNetTopResultSelectDefaults, kNetReleaseLarge, false, false},
        {"a replay", kNetTopResultReplay, kNetReleaseLarge2, false, false},
        {"a player match's character select", kNetTopResultRoomSelect, kNetReleaseAll, true, false},
        {"the top menu's character select", kNetTopResultSelect, kNetReleaseAll, true, false},
        {"the flow ended", kNetTopResultEnded, kNetReleaseAll, false, false},
        {"the flow failed", -1, kNetReleaseAll, false, true},
        {"a result the flow does not know", 9, kNetReleaseAll, false, true},
    };
    for (const Case& c : cases) {
        const NetMenuSceneRelease release = NetMenuScene_ReleaseOf(c.result);
        EXPECT_EQ(release.level, c.level) << c.name;
        EXPECT_EQ(release.keepBoards, c.keepBoards) << c.name;
        EXPECT_EQ(release.failed, c.failed) << c.name;
    }
}

// A full leave waits for the item cards' reset the replay list began (its
// loader told to finish) and stops the illustration switcher before the
// result is applied.
TEST(OnlineScene, AFullLeaveWaitsForTheItemResetAndStopsTheIllustrations) {
    g_SceneEntered = kEnteredNone;
    g_NetItemBoards.BeginReset(g_NetBoardLoader);
    g_NetMenuSceneFlow = NetMenuSceneFlow{kNetScenePhaseLeave, 0, kNetTopResultEnded, kNetLeaveItemReset};
    int32_t frames = 0;
    while (g_NetMenuSceneFlow.phase == kNetScenePhaseLeave && frames < 20) {
        EXPECT_FALSE(g_NetItemBoards.IsClosed()) << frames;
        NetMenuScene_Update();
        ++frames;
    }
    EXPECT_GT(frames, 1) << "the reset takes its loader's steps";
    EXPECT_EQ(g_NetMenuSceneFlow.phase, kNetScenePhaseApply);
    EXPECT_EQ(g_NetMenuSceneFlow.exitResult, kNetTopResultEnded);
    EXPECT_TRUE(g_NetItemBoards.IsClosed());
    EXPECT_EQ(NetMenuPictures_Switcher().state, kNetIllustStopped);
    NetMenuPictures_Reset();
    g_NetBoardLoader.Reset();
    g_NetMenuSceneFlow = NetMenuSceneFlow{};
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
