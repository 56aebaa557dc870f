// A visit to the casual and rank match rooms' panel (the rank setting
// panel, not a player-match room's menus) with scripted menu pads: how each
// way of leaving it becomes a result, the owner's abort and a lobby join
// that closes it, and a join the running session drops.
#include <gtest/gtest.h>

#include <iterator>

#include "online/rooms/room_panel_process.h"
#include "online/screens/boards/board_windows.h"
#include "online/ui/net_header_anim.h"
#include "replay/save/net_save_block.h"
#include "shell/scene_state.h"
#include "support/menu_cues.h"
#include "support/menu_pads.h"

namespace {

bool g_joinWaiting = false;
int32_t g_joinPolls = 0;
bool JoinWaiting() {
    ++g_joinPolls;
    return g_joinWaiting;
}

class CasualRoomPanel : public ::testing::Test {
protected:
    void SetUp() override {
        g_SceneState.scene = kSceneOnlineMenu;
        NetSaveData_Reset();
        NetQuickFadeWindow_ClaimManager();
        NetHeaderAnim::Instance().state = 0;
        g_joinWaiting = false;
        g_joinPolls = 0;
        process.joinWaiting = JoinWaiting;
    }
    void TearDown() override {
        NetQuickFadeWindow_ReleaseManager();
        NetSaveData_Reset();
        g_SceneState.scene = 0;
    }
    // Frames with nothing pressed until the panel takes input.
    void UntilInput() {
        for (int32_t frame = 0; frame < 120 && process.host.panel.state != 4; ++frame) Frame({});
        ASSERT_EQ(process.host.panel.state, 4);
    }
    void Frame(std::initializer_list<int32_t> pressed) {
        pads.Set(pressed);
        process.Update();
    }
    // Frames with nothing pressed until the visit has finished; its result.
    int32_t UntilFinished() {
        for (int32_t frame = 0; frame < 120 && process.phase != kNetPanelFinished; ++frame) Frame({});
        EXPECT_FALSE(process.Update());
        return process.phase == kNetPanelFinished ? process.result : -1;
    }

    NetRoomPanelProcess process;
    MenuPads pads;
    MenuCueRecorder cues;
};

TEST_F(CasualRoomPanel, TheSettingWordGivesThePanelsKind) {
    const int32_t words[] = {0, 7, 8, 9, 10, -1};
    const int32_t kinds[] = {0, 7, 8, 9, 8, 8};
    for (size_t i = 0; i < std::size(words); ++i) EXPECT_EQ(NetRoomPanel_KindFor(words[i]), kinds[i]) << words[i];
    process.Open(1, 10);
    EXPECT_EQ(process.host.kind, 8);
    EXPECT_EQ(process.host.kindSet, 1);
    EXPECT_EQ(process.host.mode, 1);
    EXPECT_EQ(process.host.panel.mode, 1);
    EXPECT_EQ(process.result, kNetPanelResultRunning);
    process.Reset();
    process.Open(0, 3);
    EXPECT_EQ(process.host.panel.mode, 0);
}

struct ExitCase {
    const char* name;
    bool start;  // button 8 starts, else cancel
    int32_t result;
};

TEST_F(CasualRoomPanel, EachWayOutOfThePanelHasItsResult) {
    const ExitCase cases[] = {
        {"started", true, kNetPanelResultFirstExit},
        {"cancelled: the visit ends quietly", false, kNetPanelResultSecondExit},
    };
    for (const ExitCase& c : cases) {
        process.Reset();
        process.Open(1, 0);
        UntilInput();
        Frame({c.start ? kNetRoomPanelStartButton : pads.Cancel()});
        EXPECT_EQ(UntilFinished(), c.result) << c.name;
        EXPECT_EQ(process.host.state, 2) << c.name;
    }
}

TEST_F(CasualRoomPanel, AnAbortComesBeforeALobbyJoinInTheSameFrame) {
    process.Open(1, 0);
    UntilInput();
    process.RequestAbort();
    g_joinWaiting = true;
    g_joinPolls = 0;
    Frame({});
    EXPECT_EQ(process.phase, kNetPanelClosingForAbort);
    EXPECT_EQ(g_joinPolls, 0);
    EXPECT_EQ(UntilFinished(), kNetPanelResultAbort);
    EXPECT_TRUE(process.IsIdle()) << "the panel closed backward";
}

TEST_F(CasualRoomPanel, ALobbyJoinClosesThePanel) {
    process.Open(1, 0);
    UntilInput();
    g_joinWaiting = true;
    Frame({});
    EXPECT_EQ(process.phase, kNetPanelClosingForJoin);
    EXPECT_EQ(UntilFinished(), kNetPanelResultJoin);
}

TEST_F(CasualRoomPanel, AJoinTheSessionDropsLeavesThePanelOpen) {
    // The service's test drops a join that the running session makes moot
    // and answers false: the panel goes on.
    process.Open(1, 0);
    UntilInput();
    for (int32_t frame = 0; frame < 30; ++frame) Frame({});
    EXPECT_GT(g_joinPolls, 30);
    EXPECT_EQ(process.phase, kNetRoomPanelShown);
    EXPECT_EQ(process.host.panel.state, 4);
}

TEST_F(CasualRoomPanel, AnIdleOrFinishedVisitDoesNothing) {
    EXPECT_FALSE(process.Update());
    EXPECT_EQ(process.phase, kNetRoomPanelIdle);
    EXPECT_FALSE(process.IsIdle());
}

}  // namespace
