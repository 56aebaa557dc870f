// The hand-over of a player-match room's battle: a member who watches
// starts the room's set-up as its own, every choice checked against this
// machine's tables, with the session words of a watcher of the room, and
// the menus come back to the room after it; a player whose match session
// has no battle to start goes back into the room.
#include <gtest/gtest.h>

#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "files/file_test_support.h"
#include "online/flow/exit_request.h"
#include "online/flow/match_handover.h"
#include "online/flow/online_scene.h"
#include "online/flow/top_machine.h"
#include "shell/scene_state.h"
#include "sound/bgm_table.h"
#include "stage/stage_list.h"

namespace {

class RoomBattleHandOver : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        ASSERT_TRUE(BtlCharaTbl_LoadAll());
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
        ASSERT_EQ(Bgm_LoadTable(), 1);
    }
    void TearDown() override {
        NetSession_ResetOffline();
        BtlBg_FreeStageList();
        BtlCharaTbl_Reset();
        FileLayerTest::TearDown();
    }
};

TEST_F(RoomBattleHandOver, AWatcherStartsTheRoomsSetUpCheckedAndComesBackToTheRoom) {
    OnlineMatchSetup setup;
    setup.chara[0] = 1;
    setup.chara[1] = kOnlineSetupMaxChara;  // no selectable row of the table
    setup.color[1] = kOnlineSetupMaxColor;  // past the colours a fighter has
    setup.stage = kOnlineSetupMaxStage;     // not in the stage list
    setup.seed = 77;
    setup.rounds = 1;
    NetMatchBattle battle = NetMatchBattle_FromSetup(setup, -1, 1001);
    EXPECT_EQ(battle.localSide, -1);
    EXPECT_EQ(battle.opponentId, 1001u);
    EXPECT_EQ(battle.sides[0].chara, 1);
    EXPECT_NE(battle.sides[1].chara, kOnlineSetupMaxChara);
    EXPECT_EQ(battle.sides[1].chara, NetMatchChoice_Checked(NetMatchChoice{kOnlineSetupMaxChara}).chara);
    EXPECT_EQ(battle.sides[1].colour, 0);
    EXPECT_EQ(battle.stage, 0);
    EXPECT_EQ(battle.seed, 77);
    EXPECT_EQ(NetMatchBattle_FromSetup(setup, 5, 1001).localSide, -1) << "a side no battle has watches";

    battle.roomBattle = true;
    battle.timeKind = 4;
    NetMatchBattle_Start(battle);
    EXPECT_EQ(g_OnlineMatchSetting.rounds, 1);
    EXPECT_EQ(g_OnlineMatchSetting.timeKind, 4) << "the room's round time";
    EXPECT_EQ(g_NetSession.localSide, -1);
    EXPECT_EQ(g_NetSession.remoteSide, 1);
    EXPECT_EQ(g_NetSession.roomPlace, 2) << "behind the two fighters in the room's queue";
    EXPECT_EQ(g_NetSession.sharedSeed, 77);
    EXPECT_EQ(NetMenuScene_EntryKind(g_NetSession.onlineBattle, g_NetSession.modeKind), kNetTopEntryRoomReturn);
}

// The online menus open again and, as after a battle, go back into the
// room: its session words say so, and no battle's round time was taken.
TEST_F(RoomBattleHandOver, APlayerWithoutAMatchSessionGoesBackIntoTheRoom) {
    g_SceneState = SceneState{};
    g_OnlineMatchSetting.timeKind = 3;
    NetMenuExitRequest request;
    OnlineRoomBattle battle;
    battle.side = 1;
    battle.peer.id = 1001;
    NetMenuExit_SetRoomBattle(request, battle, OnlineMatchSetup(), 0);
    EXPECT_EQ(request.kind, kNetExitRoomBattle);
    NetMenu_ApplyExitRequest(request);
    EXPECT_EQ(g_SceneState.scene, kSceneOnlineMenu);
    EXPECT_EQ(g_SceneEntered, kEnteredJust);
    EXPECT_EQ(NetMenuScene_EntryKind(g_NetSession.onlineBattle, g_NetSession.modeKind), kNetTopEntryRoomReturn);
    EXPECT_EQ(g_OnlineMatchSetting.timeKind, 3) << "no battle was handed over";
}

}  // namespace
