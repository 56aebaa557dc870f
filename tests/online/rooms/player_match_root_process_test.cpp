// The player-match visit's outer process: the controller's exit codes as the
// visit's results, the visit cut short before a controller frame when the
// service or the network goes away, and the caption and the pair panel
// handed back when it ends.
#include "online/rooms/player_match_root_process.h"

#include <gtest/gtest.h>

#include "net/dialog/net_common_dialog.h"
#include "online/res/caption.h"
#include "services/online_status.h"
#include "services/webapi_request.h"
#include "fake_room_menu.h"

namespace {

TEST(PlayerMatchRootResult, EachExitCodeHasItsResultAndOthersNone) {
    const int32_t results[] = {0, 2, 3, 4, 5, 6, 7, 8, 10, 9, 0};
    for (int32_t exitCode = 0; exitCode <= 10; ++exitCode)
        EXPECT_EQ(NetPmRoot_ResultOf(exitCode), results[exitCode]) << exitCode;
    EXPECT_EQ(NetPmRoot_ResultOf(-1), 0);
}

TEST(PlayerMatchRootResult, TheServiceFaultComesFirstThenTheLinkThenTheService) {
    EXPECT_EQ(NetPmRoot_AbortResult(false, false, kNetStatusOnline, kNetStatusOnline), 0);
    EXPECT_EQ(NetPmRoot_AbortResult(true, false, kNetStatusLost, kNetStatusLost), kPmRootServiceFault);
    EXPECT_EQ(NetPmRoot_AbortResult(false, true, 0, 0), kPmRootServiceFault);
    EXPECT_EQ(NetPmRoot_AbortResult(false, false, kNetStatusLost, kNetStatusLost), kPmRootLinkLost);
    EXPECT_EQ(NetPmRoot_AbortResult(false, false, kNetStatusOnline, kNetStatusOnline | kNetStatusLost),
              kPmRootSignedOut);
}

class PlayerMatchRootProcess : public ::testing::Test {
protected:
    void TearDown() override {
        NetOnlineStatus_Get() = NetOnlineStatus();
        NetServiceStatus_Word() = 0;
        NetPlayerMatchRootProcess_Get().Controller().Reset();
    }
    // Frames until the visit ends (or the limit); its result.
    static int32_t RunToEnd(NetPlayerMatchRootProcess& visit) {
        for (int32_t frame = 0; frame < 10 && visit.Update(); ++frame) {}
        return visit.Result();
    }
    NetCaption caption;
};

// Back in a room after its battle (no room session here): an abort
// condition met on the first frame ends the visit with its result and the
// controller never steps (it still waits to enter the room).
TEST_F(PlayerMatchRootProcess, AnAbortOnTheFirstFrameEndsTheVisitWithoutAControllerFrame) {
    struct Case {
        bool fault;
        uint32_t link, service;
        int32_t result;
    };
    const Case cases[] = {{true, 0, 0, kPmRootServiceFault},
                          {false, kNetStatusLost, 0, kPmRootLinkLost},
                          {false, 0, kNetStatusLost, kPmRootSignedOut}};
    NetPlayerMatchRootProcess& visit = NetPlayerMatchRootProcess_Get();
    for (const Case& c : cases) {
        visit.ResumeInRoom(&caption);
        EXPECT_EQ(visit.Result(), kPmRootRunning);
        NetOnlineStatus_Get().serviceFault = c.fault;
        NetOnlineStatus_Get().linkStatus = c.link;
        NetServiceStatus_Word() = c.service;
        EXPECT_TRUE(visit.Update());
        EXPECT_EQ(visit.State(), kPmVisitAborting);
        EXPECT_EQ(visit.Result(), kPmRootRunning) << "no result before the closing frame";
        EXPECT_EQ(RunToEnd(visit), c.result);
        EXPECT_EQ(visit.State(), kPmVisitDone);
        EXPECT_EQ(visit.Controller().State(), kPmEntering) << "the controller never ran";
        EXPECT_EQ(visit.Caption(), &caption) << "the caption is handed back";
        EXPECT_EQ(visit.Controller().caption, nullptr);
        EXPECT_FALSE(visit.Update());
        TearDown();
    }
}

// A watch ask hides rows of the room menu for the battle it watches; the
// way back into the room shows them all again, so the member can list the
// members or ask to watch the next battle.
TEST_F(PlayerMatchRootProcess, BackInTheRoomTheRoomMenuShowsEveryRowAgain) {
    FakeMenu menu;
    NetOverlayMenu_SetMenu(&menu);
    NetPlayerMatchRootProcess_Get().ResumeInRoom(&caption);
    EXPECT_EQ(menu.rowsShown, 1);
    NetOverlayMenu_SetMenu(nullptr);
}

// The controller's end gives the visit's result; a controller that ends
// with no exit code keeps the visit running; a caption the controller
// dropped stays the one the visit handed back before.
TEST_F(PlayerMatchRootProcess, TheControllersEndIsTheResultAndTheCaptionComesBack) {
    NetPlayerMatchRootProcess& visit = NetPlayerMatchRootProcess_Get();
    for (const bool dropped : {false, true}) {
        visit.ResumeInRoom(&caption);
        visit.Controller().ForceState(kPmDone);
        for (int32_t frame = 0; frame < 5; ++frame) EXPECT_TRUE(visit.Update());
        EXPECT_EQ(visit.State(), kPmVisitRunning) << "exit code 0 changes nothing";
        // Left from a state the controller never uses: message 31, then
        // the online top menu.
        visit.Controller().ForceState(3);
        if (dropped) visit.Controller().caption = nullptr;
        for (int32_t frame = 0; frame < 600 && visit.Controller().State() != kPmDone; ++frame) {
            NetCommonDlg_RequestClose();
            visit.Update();
        }
        ASSERT_EQ(visit.Controller().State(), kPmDone);
        EXPECT_EQ(RunToEnd(visit), kPmRootLeft);
        EXPECT_EQ(visit.Caption(), &caption) << (dropped ? "the visit's own caption stays" : "handed back");
    }
}

}  // namespace
