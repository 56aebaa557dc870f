// The online top menu's process frame by frame over the list's resources:
// the result of each end, the leave question (stay or leave), the upload
// that fails with its retry and its leave, and network trouble ending the
// process once the window has closed.
#include "../screens/online_screens_fixture.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "gfx/draw_list.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_cloud_slots.h"
#include "net/net_online_data.h"
#include "online/res/board_view/own_data.h"
#include "online/res/board_view/player_data_view.h"
#include "online/res/board_loader.h"
#include "online/rooms/own_profile.h"
#include "online/rooms/root_menu_process.h"
#include "playercard/record/player_result.h"
#include "replay/save/save_customize.h"
#include "support/menu_pads.h"

namespace {

int32_t g_TestNetworkState = 0;
int32_t TestNetworkState() { return g_TestNetworkState; }

class RootMenuProcessTest : public OnlineScreensTest {
protected:
    void SetUp() override {
        OnlineScreensTest::SetUp();
        LoadRecord();
        g_TestNetworkState = 0;
        g_NetRootMenuUploadPending = false;
        NetCommonDlg_CloseAndReset();
        // A player who settled a search mode before: no notice on row 0.
        NetSearchModeSetting_Get() = NetSearchModeSetting{0, 0.0f, true};
        // The questions as yes/no boxes, "yes" under the cursor.
        for (int32_t row : {kNetRowConfirmLeave, kNetRowRootUploadFailed})
            NetCommonDlg_Instance().rows[size_t(row)] = {"2", "eDlgType_YesNo", "", "question", ""};
        process.networkState = TestNetworkState;
    }
    void TearDown() override {
        process.Reset();
        NetSearchModeSetting_Get() = NetSearchModeSetting{};
        g_NetRootMenuUploadPending = false;
        NetCommonDlg_CloseAndReset();
        NetCommonDlg_FreeTable();
        OnlineScreensTest::TearDown();
    }
    // One frame with the button pressed, then idle frames until the test
    // holds; false past `most`.
    template <typename Test>
    bool PressUntil(int32_t button, Test test, int32_t most = 300) {
        pads.Set({button});
        for (int32_t n = 0; n < most; ++n) {
            const bool running = process.Update();
            pads.Set({-1});
            if (test() || !running) return test();
        }
        return false;
    }
    // Frames a millisecond apart until the upload has failed.
    bool WaitForFailure() {
        for (int32_t n = 0; n < 3000 && process.controller.state != kNetRootCtrlUploadFailed; ++n) {
            process.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return process.controller.state == kNetRootCtrlUploadFailed;
    }
    bool Finished() const { return process.state == kNetRootFinished; }
    // Started and stepped until the window's main list takes input.
    void StartInMenu() {
        process.Start(&caption, nullptr);
        ASSERT_TRUE(PressUntil(-1, [&] { return process.controller.window.state == kNetWinMain; }));
    }

    MenuPads pads;
    NetCaption caption;
    NetRootMenuProcess process;
};

TEST(RootMenuResult, EachEndKindHasItsResult) {
    const int32_t results[] = {14, 14, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14, 13, 14};
    for (int32_t kind = 0; kind < int32_t(std::size(results)); ++kind)
        EXPECT_EQ(NetRootMenu_ResultOf(kind), results[kind]) << kind;
}

// The top menu shows the player's own card beside its list: starting it
// publishes the player's profile into the four own cards, one card kind per
// list row kind, each with the card's parts and the rows the save keeps,
// marked as the player's own, red for a player who leaves many matches
// unfinished (25 of 90); the local record itself is left as it was.
TEST_F(RootMenuProcessTest, StartPublishesTheOwnCardsWithTheCardsPartsAndRows) {
    PlayerResultRecord& local = PlayerResult_GetLocalRecord();
    const PlayerResultRecord kept = local;
    PlayerResult_SetCardPart(local, 0, 2);
    PlayerResult_SetCardPart(local, 3, 1);
    const uint8_t rows[3] = {1, 10, 6};
    for (int32_t row = 0; row < 3; ++row) SaveProfile_SetInfoRow(row, rows[row]);
    g_NetOnlineLocal.disconnects = 25;
    g_NetOnlineLocal.matches = 90;
    // The profile as a match's opponent gets it: the card's parts and rows.
    const auto profiled = std::make_unique<NetOnlineData>();
    NetOwnProfile_Refresh(*profiled);
    EXPECT_EQ(profiled->profile.cardWords[0], 2);
    EXPECT_EQ(profiled->profile.cardWords[3], 1);
    for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(profiled->profile.slotKinds[row], rows[row]);
    g_NetBoardLoader.Reset();
    process.Start(&caption, nullptr);
    EXPECT_EQ(g_NetOnlineLocal.profile.cardWords[0], 0) << "the local record is left as it was";
    EXPECT_EQ(g_NetOnlineLocal.profile.slotKinds[0], 0);
    // This test's game has no part tables: each card goes to the card loader
    // to load its pictures.
    const int32_t kinds[kNetOwnCards] = {8, 9, 10, 12};
    for (int32_t id = 0; id < kNetOwnCards; ++id) {
        SCOPED_TRACE(id);
        const CPlayerBoard* card = g_NetItemBoards.Card(id);
        EXPECT_EQ(card->layoutKind, kinds[id]);
        for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(card->rowKind[size_t(row)], rows[row]);
        EXPECT_TRUE(card->IsLocalPlayer());
        EXPECT_EQ(card->alertFlag, 1);
        const auto queued = [&](const NetBoardRequest& request) { return request.Card() == card; };
        EXPECT_TRUE(std::any_of(g_NetBoardLoader.pending.begin(), g_NetBoardLoader.pending.end(), queued));
    }
    g_NetBoardLoader.Reset();
    local = kept;
    g_NetOnlineLocal = NetOnlineData();
}

TEST_F(RootMenuProcessTest, AChosenItemEndsWithItsResultAndTheSixthValueKeepsTheBlackCover) {
    struct Case {
        int32_t row;
        int32_t result;
        bool cover;
    };
    for (const Case& c : {Case{0, 3, false}, Case{3, 8, true}, Case{6, 12, false}}) {
        StartInMenu();
        process.controller.window.mainCursor.SetRow(c.row);
        ASSERT_TRUE(PressUntil(pads.Decide(), [&] { return Finished(); })) << c.row;
        EXPECT_FALSE(process.Update());
        EXPECT_EQ(process.result, c.result) << c.row;
        EXPECT_EQ(process.blackCover, c.cover) << c.row;
        EXPECT_EQ(process.caption, &caption) << "the caption is handed back";
        EXPECT_EQ(process.controller.window.caption, nullptr);
        process.Reset();
    }
}

TEST_F(RootMenuProcessTest, TheLastRowAndCancelAskBeforeLeavingAndNoStays) {
    for (const bool viaCancel : {false, true}) {
        StartInMenu();
        process.controller.window.mainCursor.SetRow(7);
        const int32_t ask = viaCancel ? pads.Cancel() : pads.Decide();
        ASSERT_TRUE(PressUntil(ask, [&] { return NetCommonDlg_IsShown(); })) << viaCancel;
        EXPECT_EQ(process.controller.state, kNetRootCtrlConfirmLeave);
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConfirmLeave);
        EXPECT_EQ(NetCommonDlg_Instance().priority, kNetRootLeaveLayer);
        // No: back in the menu, the window's answer forgotten.
        ASSERT_TRUE(PressUntil(pads.Cancel(), [&] { return process.controller.state == kNetRootCtrlMenu; }));
        EXPECT_EQ(process.controller.window.state, kNetWinMain);
        EXPECT_FALSE(process.controller.window.done);
        // Asked again, yes leaves.
        ASSERT_TRUE(PressUntil(ask, [&] { return NetCommonDlg_IsShown(); }));
        ASSERT_TRUE(PressUntil(pads.Decide(), [&] { return Finished(); }));
        EXPECT_EQ(process.result, kNetRootResultLeft);
        process.Reset();
        NetCommonDlg_CloseAndReset();
    }
}

TEST_F(RootMenuProcessTest, StartOpensTheMusicWindowOverTheMenuAndClosesItAgain) {
    StartInMenu();
    NetRootMenuController& controller = process.controller;
    ASSERT_TRUE(PressUntil(kNetRootSelectButton, [&] { return controller.state == kNetRootCtrlSelect; }, 1));
    EXPECT_EQ(controller.selectWindow.owner, 0) << "the top menu's guide line";
    ASSERT_TRUE(PressUntil(-1, [&] { return controller.selectWindow.state == kNetMusicWindowChoosing; }));
    EXPECT_EQ(controller.window.state, kNetWinMain) << "the list stays under it";
    // START again closes it; the list takes input again.
    ASSERT_TRUE(PressUntil(kNetRootSelectButton, [&] { return controller.state == kNetRootCtrlMenu; }));
    EXPECT_EQ(controller.selectWindow.state, kNetMusicWindowClosed);
    EXPECT_FALSE(controller.window.done);
    // The network lost while it shows: it closes, then the menu, and the
    // process ends with the network's result.
    ASSERT_TRUE(PressUntil(kNetRootSelectButton, [&] { return controller.state == kNetRootCtrlSelect; }, 1));
    ASSERT_TRUE(PressUntil(-1, [&] { return controller.selectWindow.state == kNetMusicWindowChoosing; }));
    g_TestNetworkState = 1;
    ASSERT_TRUE(PressUntil(-1, [&] { return Finished(); }));
    EXPECT_EQ(controller.selectWindow.state, kNetMusicWindowClosed);
    EXPECT_EQ(process.result, 16);
}

TEST_F(RootMenuProcessTest, BackFromABoardTheOwnDataShowsAtOnceAndItsFirstFrameDrawsNothing) {
    g_NetRootMenuUploadPending = true;
    process.StartOnBoard(&caption, nullptr);
    NetRootMenuController& controller = process.controller;
    EXPECT_EQ(controller.state, kNetRootCtrlOwnData);
    EXPECT_TRUE(g_NetRootMenuUploadPending) << "no upload on the way back";
    DxDrawList* list = DrawList_Default();
    ASSERT_NE(list, nullptr);
    const int32_t before = list->nextFree;
    process.Draw();
    EXPECT_EQ(list->nextFree, before) << "the first frame draws nothing";
    process.Draw();
    EXPECT_GT(list->nextFree, before);
    // The network lost over it: the data and the menu close, and the
    // process ends with the network's result.
    g_TestNetworkState = 1;
    ASSERT_TRUE(PressUntil(-1, [&] { return Finished(); }));
    EXPECT_EQ(process.result, 16);
    EXPECT_FALSE(NetOwnData_View().Running());
}

TEST_F(RootMenuProcessTest, RequestsMadeBeforeAStartSelectAndConfirmTheirRow) {
    struct Case {
        void (*request)();
        int32_t result;  // 0: the sub-list waits on its requested sub-row
        int32_t subRow;
    };
    const Case cases[] = {
        {NetRootMenu_RequestRow0, 3, 0},
        {NetRootMenu_RequestRow1, 4, 0},
        {[] { NetRootMenu_RequestRow2(0); }, 0, 0},
        {[] { NetRootMenu_RequestRow2(1); }, 0, 1},
        {NetRootMenu_RequestRow2Sub1, 0, 1},
    };
    for (const Case& c : cases) {
        c.request();
        process.Start(&caption, nullptr);
        NetSearchWindow& window = process.controller.window;
        if (c.result != 0) {
            EXPECT_TRUE(PressUntil(-1, [&] { return Finished(); })) << c.result;
            EXPECT_EQ(process.result, c.result);
        } else {
            ASSERT_TRUE(PressUntil(-1, [&] { return window.state == kNetWinSub; })) << c.subRow;
            EXPECT_EQ(window.subCursor.row, c.subRow);
        }
        process.Reset();
    }
    // Opened in auto mode the requested sub-row opens at once, and a
    // pending upload waits for a plain start.
    g_NetRootMenuUploadPending = true;
    NetRootMenu_RequestRow2Sub1();
    process.StartWithWindow(1, &caption, nullptr);
    EXPECT_EQ(process.controller.state, kNetRootCtrlMenu);
    EXPECT_EQ(process.controller.window.state, kNetWinSub);
    EXPECT_EQ(process.controller.window.subCursor.row, 1);
    EXPECT_TRUE(g_NetRootMenuUploadPending);
}

TEST_F(RootMenuProcessTest, AnUploadThatFailsAsksToRetryAndNoLeaves) {
    // Without a signed-in player the upload fails (at once or on its
    // worker): its failure row.
    g_NetRootMenuUploadPending = true;
    process.Start(&caption, nullptr);
    EXPECT_FALSE(g_NetRootMenuUploadPending) << "taken by the start";
    ASSERT_TRUE(WaitForFailure());
    EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowRootUploadFailed);
    // Yes retries, and fails again.
    ASSERT_TRUE(PressUntil(-1, [] { return NetCommonDlg_IsShown(); }));
    const uint16_t first = NetCommonDlg_Instance().currentSerial;
    ASSERT_TRUE(PressUntil(pads.Decide(), [&] { return NetCommonDlg_Instance().currentSerial != first; }));
    ASSERT_TRUE(WaitForFailure()) << "retried";
    EXPECT_EQ(g_NetWebApiSlotStatus[0].busy, 0) << "the slot is let go";
    ASSERT_TRUE(PressUntil(-1, [] { return NetCommonDlg_IsShown(); }));
    ASSERT_TRUE(PressUntil(pads.Cancel(), [&] { return Finished(); }));
    EXPECT_EQ(process.result, kNetRootResultLeft);
}

TEST_F(RootMenuProcessTest, NetworkTroubleClosesTheWindowFirstAndEndsWithItsResult) {
    for (const auto& [networkState, result] : {std::pair{3, 15}, std::pair{1, 16}, std::pair{2, 17}}) {
        StartInMenu();
        g_TestNetworkState = networkState;
        ASSERT_TRUE(process.Update());
        EXPECT_EQ(process.state, kNetRootWindingDown) << networkState;
        EXPECT_TRUE(process.controller.leaveRequested);
        ASSERT_TRUE(PressUntil(-1, [&] { return Finished(); })) << networkState;
        EXPECT_GE(process.controller.window.state, kNetWinClosed) << "the window has closed";
        EXPECT_EQ(process.result, result) << networkState;
        g_TestNetworkState = 0;
        process.Reset();
    }
}

}  // namespace
