// The online sub-screen host's request and query tables, and the replay list
// holder it runs: how the list ends, the frame after it has gone, and a
// scene that must be abandoned while the list shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/draw_list.h"
#include "net/net_dialog_layer.h"
#include "online/res/boards/ranking_screen_record.h"
#include "online/res/caption.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/ranking_board.h"
#include "online/ui/net_header_anim.h"
#include "replay/list/replay_list_scene.h"
#include "replay_slot_samples.h"
#include "scene/scene_leave.h"

namespace {

class SubScreenHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReplayList_Reset();
        NetSubScreen_Begin();
        DrawList_InitDefault();
        DrawList_Reset(DrawList_Default());
    }
    void TearDown() override {
        NetSubScreen_ResetAll();
        g_NetRankingBoard.Reset();
        SceneLeave_SetServices({});
        SceneLeaveAllowed = 0;
        ReplayList_Reset();
    }
    // The embedded list made as the online menus make it, over five slots:
    // standing in its list (answer 0), or finishing, so that its next update
    // answers -1 (back) or -2 (the replay under the cursor chosen).
    ReplayListScene& OpenList(int32_t answer) {
        ReplayListScene& scene = ReplayList_OpenEmbedded();
        ReplaySlotSampleOptions options;
        options.used = 5;
        ReplaySlotSample_Fill(ReplayList_Slots(), options);
        scene.viewCount = ReplayList_BuildView(0, scene.view);
        scene.state = answer == 0 ? kRepListInput : kRepListFinish;
        scene.playRequested = answer == kRepListPlaying;
        scene.loaderStarted = true;
        return scene;
    }
};

TEST_F(SubScreenHostTest, EachRequestCodeOpensItsScreenOrChangesNothing) {
    struct Case {
        int32_t code;
        int32_t state;  // -1: the state before the request
        const char* what;
    };
    const std::vector<Case> cases = {
        {kNetSubRequestClose, kNetSubClosed, "close"},
        {kNetSubRequestBlackCover, kNetSubBlackCover, "black cover"},
        {kNetSubRequestRankLeave, kNetSubRankMatch, "the rank match's leave step"},
        {kNetSubRequestSearchResults, kNetSubPlayerMatch, "the player-match search results"},
        {kNetSubRequestRoom, kNetSubPlayerMatch, "a room"},
        {kNetSubRequestOwnRoom, kNetSubPlayerMatch, "an own room"},
        {kNetSubRequestNothing, -1, "request 6 does nothing"},
        {kNetSubRequestRanking, kNetSubBoard, "the ranking"},
        {kNetSubRequestReplayList, kNetSubReplayList, "the replay list"},
        {kNetSubRequestReplayBoard, kNetSubBoard, "the replay board"},
        {10, -1, "past the codes"},
        {12, -1, "past the codes"},
        {-1, -1, "below the codes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int32_t before : {kNetSubIdle, kNetSubClosed, kNetSubBlackCover}) {
            NetSubScreen_Begin();
            g_NetSubScreenHost.state = before;
            NetSubScreen_Request(false, nullptr, nullptr, c.code);
            EXPECT_EQ(g_NetSubScreenHost.state, c.state < 0 ? before : c.state) << "code " << c.code;
            EXPECT_EQ(g_NetSubScreenHost.mode, 1);
        }
        if (c.code == kNetSubRequestRanking) {
            EXPECT_EQ(g_NetRankingBoard.group, kNetBoardRanking);
        } else if (c.code == kNetSubRequestReplayBoard) {
            EXPECT_EQ(g_NetRankingBoard.group, kNetBoardReplay);
        }
        g_NetRankingBoard.Reset();
    }
}

TEST_F(SubScreenHostTest, EachQueryAnswersInTheStatesItNames) {
    const std::vector<int32_t> states = {kNetSubNotBegun, kNetSubIdle,        kNetSubClosed, kNetSubBlackCover,
                                         kNetSubRankMatch, kNetSubPlayerMatch, kNetSubBoard,  kNetSubReplayList};
    struct Case {
        int32_t query;
        std::vector<int32_t> trueIn;
    };
    const std::vector<Case> cases = {
        {kNetSubQueryClosed, {kNetSubClosed}},
        {kNetSubQueryNever, {}},
        // The rank-match screen stands idle here, not in its leave step
        // (asked below); the player-match queries are asked of the menus'
        // screens below.
        {kNetSubQueryRankLeaveDone, {}},
        {kNetSubQueryNotRankMatch,
         {kNetSubNotBegun, kNetSubIdle, kNetSubClosed, kNetSubBlackCover, kNetSubPlayerMatch, kNetSubBoard,
          kNetSubReplayList}},
        {kNetSubQueryBoard, {kNetSubBoard}},
        {8, {}},
        {-1, {}},
    };
    for (const Case& c : cases)
        for (const int32_t state : states) {
            g_NetSubScreenHost.state = state;
            const bool expected = std::find(c.trueIn.begin(), c.trueIn.end(), state) != c.trueIn.end();
            EXPECT_EQ(NetSubScreen_IsInState(c.query), expected) << "query " << c.query << " in state " << state;
        }
}

// Code 2 opens the rank-match screen's leave step, which query 2 follows;
// once the screen has finished, the host closes.
TEST_F(SubScreenHostTest, TheRankMatchLeaveStepRunsOnTheHostUntilItFinishes) {
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestRankLeave);
    NetRankMatchScreen& screen = g_NetSubScreenHost.rankMatch;
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubRankMatch);
    EXPECT_EQ(screen.state, kNetRankScreenLeave);
    EXPECT_EQ(screen.entryMode, 1);
    EXPECT_EQ(screen.caption, &g_NetSubScreenHost.caption) << "the host's own";
    EXPECT_TRUE(NetSubScreen_IsInState(kNetSubQueryRankLeaveDone));
    EXPECT_FALSE(NetSubScreen_IsInState(kNetSubQueryNotRankMatch));
    // Asked to fade, the step covers the screen in black over 12 frames and
    // stays so.
    screen.leave.RequestFade();
    int32_t frames = 0;
    for (; frames < 40 && screen.leave.state != kNetRankStepFaded; ++frames) NetSubScreen_Update();
    EXPECT_EQ(screen.leave.state, kNetRankStepFaded);
    EXPECT_EQ(frames, 3 + kNetScreenFadeFrames) << "opened, the request taken, the fade started, its 12 frames";
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubRankMatch);
    // Only a screen finished with result 0 closes the host.
    screen.closeResult = kNetRankResultSearch;
    screen.Finish();
    NetSubScreen_Update();
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubRankMatch) << "finished with result 2";
    screen.closeResult = 0;
    screen.Finish();
    NetSubScreen_Update();
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubClosed);
    NetSubScreen_ResetAll();
    EXPECT_EQ(screen.state, kNetRankScreenIdle) << "let go of with the host";
}

// Codes 3-5 open the player-match menus on the search results or a room,
// lent the caller's caption and panel or the host's own; queries 3-5 follow
// the screen that shows, and the host closes when the menus have ended.
TEST_F(SubScreenHostTest, ThePlayerMatchCodesOpenTheMenusScreenWithTheCaptionTheyAreLent) {
    NetCaption caption;
    NetCharaPairPanel panel;
    struct Case {
        int32_t code;
        bool lend;
        int32_t kind;
        bool results, room;
    };
    const Case cases[] = {
        {kNetSubRequestSearchResults, false, kPmScreenResults, true, false},
        {kNetSubRequestSearchResults, true, kPmScreenResults, true, false},
        {kNetSubRequestRoom, false, kPmScreenRoom, false, true},
        {kNetSubRequestOwnRoom, true, kPmScreenRoom, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        NetSubScreen_Begin();
        NetSubScreen_Request(false, c.lend ? &caption : nullptr, c.lend ? &panel : nullptr, c.code);
        NetPlayerMatchMenuScreen& screen = g_NetSubScreenHost.playerMatch;
        ASSERT_EQ(g_NetSubScreenHost.state, kNetSubPlayerMatch);
        EXPECT_EQ(screen.kind, c.kind);
        EXPECT_EQ(screen.caption, c.lend ? &caption : &g_NetSubScreenHost.caption);
        EXPECT_EQ(screen.pairPanel, c.lend ? &panel : &g_NetSubScreenHost.pairPanel);
        EXPECT_EQ(NetSubScreen_IsInState(kNetSubQuerySearchResults), c.results);
        EXPECT_EQ(NetSubScreen_IsInState(kNetSubQueryRoom), c.room);
        EXPECT_EQ(NetSubScreen_IsInState(kNetSubQueryRoomToo), c.room);
        screen.Finish();
        NetSubScreen_Update();
        EXPECT_TRUE(NetSubScreen_IsInState(kNetSubQueryClosed));
        NetSubScreen_ResetAll();
        EXPECT_EQ(screen.kind, kPmScreenRootMenu);
        EXPECT_EQ(screen.caption, nullptr);
    }
}

TEST_F(SubScreenHostTest, BeginAndTheFullResetClearTheHost) {
    // The shared caption and pair panel in use, and the menus' search
    // window open with its list panel.
    NetSearchWindow window;
    window.state = kNetWinMain;
    window.caption = &g_NetSubScreenHost.caption;
    window.list.state = kNetSearchListShown;
    g_NetSubScreenHost.searchWindow = &window;
    g_NetSubScreenHost.caption.state = kNetCaptionClosed;
    g_NetSubScreenHost.caption.text = "Rank Match";
    g_NetSubScreenHost.pairPanel.state = 2;
    g_NetSubScreenHost.leaveRequest = true;
    g_NetSubScreenHost.leaveKind = 4;
    g_NetSubScreenHost.replayList.done = true;
    g_NetSubScreenHost.replayList.result = kNetReplayHolderPlay;
    NetSubScreen_ResetAll();
    EXPECT_EQ(g_NetSubScreenHost.mode, 0);
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubNotBegun);
    EXPECT_FALSE(g_NetSubScreenHost.leaveRequest);
    EXPECT_EQ(g_NetSubScreenHost.leaveKind, 0);
    EXPECT_FALSE(g_NetSubScreenHost.replayList.done);
    EXPECT_EQ(g_NetSubScreenHost.caption.state, kNetCaptionIdle);
    EXPECT_EQ(g_NetSubScreenHost.caption.text, "");
    EXPECT_EQ(g_NetSubScreenHost.pairPanel.state, 0);
    EXPECT_EQ(window.state, kNetWinCleared);
    EXPECT_EQ(window.caption, nullptr);
    EXPECT_EQ(window.list.state, kNetSearchListIdle);
    NetSubScreen_Begin();
    EXPECT_EQ(g_NetSubScreenHost.mode, 1);
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubIdle);
    g_NetSubScreenHost.searchWindow = nullptr;
}

TEST_F(SubScreenHostTest, TheRoomWatchModeIsWrittenIntoBothPlacesOfTheRoomScreen) {
    NetRoomMemberScreen& room = g_NetSubScreenHost.playerMatch.room.visual;
    ASSERT_NE(room.watchModes[0], room.watchModes[1]) << "the screen's two places start apart";
    NetSubScreen_SetRoomWatchMode(3);
    EXPECT_EQ(room.watchModes[0], 3);
    EXPECT_EQ(room.watchModes[1], 3);
}

// The black cover is one black rectangle over the whole screen on layer
// 510; a closed host draws nothing.
TEST_F(SubScreenHostTest, TheBlackCoverIsOneBlackRectangleAndAClosedHostDrawsNothing) {
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestBlackCover);
    NetSubScreen_Update();
    NetSubScreen_Draw();
    DxDrawList* list = DrawList_Default();
    ASSERT_EQ(list->nextFree, 1);
    const DxDrawCommand& black = *list->pool[0];
    for (const auto& vertex : black.quad.v) EXPECT_EQ(vertex.diffuse, 0xFF000000u);
    DrawList_Reset(list);
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
    NetSubScreen_Update();
    NetSubScreen_Draw();
    EXPECT_EQ(list->nextFree, 0);
}

// The finish-caption flag closes the board's caption before the request
// returns; without it the caption is left to the board.
TEST_F(SubScreenHostTest, TheFinishCaptionFlagClosesTheBoardsCaptionAtOnce) {
    for (const int32_t code : {kNetSubRequestRanking, kNetSubRequestReplayBoard}) {
        NetSubScreen_Request(true, nullptr, nullptr, code);
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubBoard);
        EXPECT_NE(g_NetRankingScreen.screen.caption.state, kNetCaptionOpening);
        EXPECT_NE(g_NetRankingScreen.screen.caption.state, kNetCaptionShown);
        EXPECT_NE(g_NetRankingScreen.screen.caption.state, kNetCaptionClosing);
        g_NetRankingBoard.Reset();
    }
}

TEST_F(SubScreenHostTest, BackingOutOfTheReplayListClosesItClearsItsFlagsAndClosesTheHost) {
    OpenList(kRepListBack);
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
    ASSERT_EQ(g_NetSubScreenHost.state, kNetSubReplayList);
    NetSubScreen_Update();
    EXPECT_EQ(ReplayList_Current(), nullptr) << "closed and deleted";
    EXPECT_FALSE(ReplayList_ModeFlags().networkList);
    EXPECT_FALSE(ReplayList_ModeFlags().embedded);
    EXPECT_TRUE(g_NetSubScreenHost.replayList.done);
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubClosed);
    EXPECT_TRUE(NetSubScreen_IsInState(kNetSubQueryClosed));
}

// A chosen replay: the dialog parameter 1106 and result 3, the host stays in
// state 10 with the chosen slot kept; a frame the owner misses steps
// nothing and keeps the result.
TEST_F(SubScreenHostTest, AChosenReplayKeepsTheHostOnTheListAndAMissedFrameStepsNothing) {
    ReplayListScene& list = OpenList(kRepListPlaying);
    g_ReplayListPlace.cursor = 2;
    const int32_t chosen = list.view[2];
    g_NetConnectCheckMessageLayer = 0;
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
    NetSubScreen_Update();
    EXPECT_EQ(ReplayList_Current(), nullptr);
    EXPECT_EQ(g_NetSubScreenHost.replayList.result, kNetReplayHolderPlay);
    EXPECT_FALSE(g_NetSubScreenHost.replayList.done);
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubReplayList);
    EXPECT_EQ(g_NetConnectCheckMessageLayer, kNetReplayHolderDialogParam);
    EXPECT_TRUE(ReplayList_HasSlots()) << "the slots stay for the playback";
    EXPECT_EQ(ReplayList_GetSelected(), chosen);
    for (int32_t frame = 0; frame < 3; ++frame) NetSubScreen_Update();
    EXPECT_EQ(g_NetSubScreenHost.replayList.result, kNetReplayHolderPlay);
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubReplayList);
    NetSubScreen_Draw();
    EXPECT_EQ(DrawList_Default()->nextFree, 0) << "no list, nothing drawn";
}

// A scene that must be abandoned while the list runs ends it as a back: the
// list closed and freed with its slots, the host closed in the same frame.
TEST_F(SubScreenHostTest, AnAbandonedSceneEndsTheListAsABack) {
    OpenList(0);
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
    SceneLeaveServices leave;
    leave.signedOut = [] { return 1; };
    SceneLeave_SetServices(leave);
    NetSubScreen_Update();
    EXPECT_EQ(ReplayList_Current(), nullptr);
    EXPECT_FALSE(ReplayList_HasSlots());
    EXPECT_FALSE(ReplayList_ModeFlags().embedded);
    EXPECT_EQ(g_NetSubScreenHost.state, kNetSubClosed);
}

// After a close the list is neither stepped nor drawn; the full reset then
// lets it go as if backed out.
TEST_F(SubScreenHostTest, AClosedListIsNeitherSteppedNorDrawnAndTheResetLetsItGo) {
    ReplayListScene& list = OpenList(0);
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
    NetSubScreen_Update();
    const int32_t frames = list.frames;
    EXPECT_GT(frames, 0);
    NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestClose);
    DrawList_Reset(DrawList_Default());
    NetSubScreen_Update();
    NetSubScreen_Draw();
    EXPECT_EQ(list.frames, frames);
    EXPECT_EQ(DrawList_Default()->nextFree, 0);
    NetSubScreen_ResetAll();
    EXPECT_EQ(ReplayList_Current(), nullptr);
    EXPECT_FALSE(ReplayList_HasSlots());
}

// Opening the list while the replays' header already moves restarts no
// header animation.
TEST_F(SubScreenHostTest, OpeningTheListOverTheReplaysHeaderLeavesTheHeaderAsItIs) {
    NetHeaderAnim& header = NetHeaderAnim::Instance();
    for (const int32_t state : {22, 23, 24}) {
        header.state = state;
        OpenList(0);
        NetSubScreen_Request(false, nullptr, nullptr, kNetSubRequestReplayList);
        EXPECT_EQ(header.state, state);
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubReplayList);
        NetSubScreen_ResetAll();
        NetSubScreen_Begin();
    }
    header.Reset();
}

}  // namespace
