// The hand-over of a casual or rank match: the other machine's choice is
// checked against this machine's tables (the sample game's character table,
// stage list and BGM table), each value out of range taking the local
// default, and two machines of one room match start the same battle; a
// match without a session to start goes back to the title.
#include <gtest/gtest.h>

#include "battle/records/chara_table.h"
#include "battle/records/net_session_state.h"
#include "files/file_test_support.h"
#include "online/flow/exit_request.h"
#include "online/flow/match_handover.h"
#include "online/flow/online_scene.h"
#include "online/flow/top_machine.h"
#include "rollback/online_match_setup.h"
#include "session_nodes.h"
#include "shell/scene_state.h"
#include "sound/bgm_table.h"
#include "stage/stage_list.h"

namespace {

class MatchHandOver : public FileLayerTest {
protected:
    void SetUp() override {
        FileLayerTest::SetUp();
        Os_SetGameFolder(TALVORIN_STAGED_GAME);
        ASSERT_TRUE(BtlCharaTbl_LoadAll());
        ASSERT_EQ(BtlBg_LoadStageList(), 1);
        ASSERT_EQ(Bgm_LoadTable(), 1);
    }
    void TearDown() override {
        BtlBg_FreeStageList();
        BtlCharaTbl_Reset();
        FileLayerTest::TearDown();
    }
};

TEST_F(MatchHandOver, AChoiceTheLocalTablesCannotTakeTakesTheLocalDefault) {
    const int32_t defaultChara = g_BtlCharaTable.selectDefaults.empty() ? 0 : g_BtlCharaTable.selectDefaults[0];
    int32_t liveChara = -1;
    for (int32_t n = 0; n < int32_t(g_BtlCharaTable.entries.size()) && liveChara < 0; ++n)
        if (BtlCharaTbl_IsSelectable(n) && n != defaultChara) liveChara = n;
    ASSERT_GE(liveChara, 0) << "the sample game has two selectable fighters";
    int32_t stage = 1;
    while (stage < kBgStageCount && !BtlBg_StageExists(stage)) ++stage;
    ASSERT_LT(stage, kBgStageCount);
    ASSERT_NE(Bgm_GetEntry(41), nullptr);
    const NetMatchChoice good{liveChara, kNetMatchMaxColour, 1, stage, 41};
    struct Case {
        const char* name;
        NetMatchChoice sent;
        NetMatchChoice taken;
    };
    const Case cases[] = {
        {"a choice the tables hold is kept", good, good},
        {"no music and random music are kept", {liveChara, 0, 0, stage, kNetMusicNone}, {liveChara, 0, 0, stage, kNetMusicNone}},
        {"random music", {liveChara, 0, 0, stage, kNetMusicRandom}, {liveChara, 0, 0, stage, kNetMusicRandom}},
        {"a character beyond the table", {int32_t(g_BtlCharaTable.entries.size()) + 40, 3, 0, stage, 41},
         {defaultChara, 3, 0, stage, 41}},
        {"a negative character", {-7, 3, 0, stage, 41}, {defaultChara, 3, 0, stage, 41}},
        {"colour 47", {liveChara, 47, 0, stage, 41}, {liveChara, 0, 0, stage, 41}},
        {"a negative colour", {liveChara, -1, 0, stage, 41}, {liveChara, 0, 0, stage, 41}},
        {"a control other than the CPU's", {liveChara, 0, 9, stage, 41}, {liveChara, 0, 0, stage, 41}},
        {"a negative stage", {liveChara, 0, 0, -1, 41}, {liveChara, 0, 0, 0, 41}},
        {"a stage the list does not hold", {liveChara, 0, 0, kBgStageCount + 5, 41}, {liveChara, 0, 0, 0, 41}},
        {"music the table does not hold", {liveChara, 0, 0, stage, 100000}, {liveChara, 0, 0, stage, kNetMusicNone}},
        {"music below random", {liveChara, 0, 0, stage, -3}, {liveChara, 0, 0, stage, kNetMusicNone}},
    };
    for (const Case& c : cases) {
        const NetMatchChoice taken = NetMatchChoice_Checked(c.sent);
        EXPECT_EQ(taken, c.taken) << c.name << ": chara " << taken.chara << " colour " << taken.colour << " control "
                                  << taken.control << " stage " << taken.stage << " music " << taken.music;
        // The machine that sent it checks its own choice alike.
        EXPECT_EQ(NetMatchChoice_Checked(taken), taken) << c.name;
    }
}

// Each side's selection is the set-up it brings (its player's fighter, and
// the host's stage, rounds and seed); the host's carries the battle. The
// guest's player chose a character below the set-up's limit that the table
// does not have; the host's a colour above what the selection's colour word
// holds. Both machines come to the same battle and the same set-up
// of it for the online battle.
TEST_F(MatchHandOver, BothMachinesOfAMatchStartTheSameBattle) {
    constexpr uint64_t kHost = 100, kGuest = 200;
    const int32_t unknown = int32_t(g_BtlCharaTable.entries.size());
    ASSERT_LE(unknown, kOnlineSetupMaxChara);
    const int32_t defaultChara = g_BtlCharaTable.selectDefaults.empty() ? 0 : g_BtlCharaTable.selectDefaults[0];
    int32_t stage = 1;
    while (stage < kBgStageCount && !BtlBg_StageExists(stage)) ++stage;
    NetMatchEntry hostPlayer;
    hostPlayer.set = 1;
    hostPlayer.character = 1;
    hostPlayer.colour = 17;
    hostPlayer.stage = stage;
    NetMatchEntry guestPlayer = hostPlayer;
    guestPlayer.character = unknown;
    guestPlayer.colour = 5;
    guestPlayer.stage = stage + 1;
    SessionNodes room({kHost, kGuest});
    for (auto& [id, node] : room.nodes) {
        node->manager.match_kind = kNetRoomMatch;
        node->manager.room_serial = 99;
    }
    room[kHost].manager.local_selection =
        OnlineMatchSetup_ToMatchSelection(OnlineMatchSetup_ForMatch(0, hostPlayer, 1, 4711, false), 0);
    room[kGuest].manager.local_selection =
        OnlineMatchSetup_ToMatchSelection(OnlineMatchSetup_ForMatch(1, guestPlayer, 3, 99, false), 1);
    room[kHost].manager.Start(0, kGuest);
    room[kGuest].manager.Start(1, kHost);
    room.Run([&] { return room[kHost].manager.state == kNetInMatch && room[kGuest].manager.state == kNetInMatch; },
             3000);
    ASSERT_EQ(room[kGuest].manager.state, kNetInMatch);
    NetMatchBattle atHost, atGuest;
    std::string why;
    ASSERT_TRUE(NetMatchBattle_FromSession(room[kHost].manager, &atHost, &why)) << why;
    ASSERT_TRUE(NetMatchBattle_FromSession(room[kGuest].manager, &atGuest, &why)) << why;
    EXPECT_EQ(atHost.localSide, 0);
    EXPECT_EQ(atGuest.localSide, 1);
    EXPECT_EQ(atHost.opponentId, kGuest);
    EXPECT_EQ(atGuest.opponentId, kHost);
    for (const NetMatchBattle* battle : {&atHost, &atGuest}) {
        EXPECT_EQ(battle->sides[0], (NetMatchChoice{1, 17, 0, stage, kNetMusicNone}))
            << "a colour above 15 is kept whole";
        EXPECT_EQ(battle->sides[1], (NetMatchChoice{defaultChara, 5, 0, stage, kNetMusicNone}))
            << "a character the table does not have takes the default on both machines";
        EXPECT_EQ(battle->stage, stage) << "the host's stage";
        EXPECT_EQ(battle->seed, 4711);
        EXPECT_EQ(battle->rounds, 1);
        EXPECT_FALSE(battle->ranked);
    }
    const OnlineMatchSetup setup = NetMatchBattle_Setup(atHost);
    EXPECT_EQ(setup, NetMatchBattle_Setup(atGuest));
    EXPECT_EQ(OnlineMatchSetup_Text(setup),
              "chara=1/" + std::to_string(defaultChara) + ",color=17/5,control=human/human,stage=" +
                  std::to_string(stage) + ",rounds=1,seed=4711,wins=0/0,ranked=no");

    // The battle's records name the match the online menus come back from,
    // and its rounds.
    NetMatchBattle_Start(atGuest);
    EXPECT_EQ(NetMenuScene_EntryKind(g_NetSession.onlineBattle, g_NetSession.modeKind), kNetTopEntryMatchReturn);
    EXPECT_EQ(g_NetSession.localSide, 1);
    EXPECT_EQ(g_NetSession.sharedSeed, 4711);
    EXPECT_EQ(g_OnlineMatchSetting.rounds, 1);
    NetSession_ResetOffline();
}

TEST_F(MatchHandOver, AMatchWithoutASessionToStartGoesBackToTheTitle) {
    g_SceneState = SceneState{};
    NetMenuExitRequest request;
    NetMenuExit_SetMatchBattle(request);
    NetMenu_ApplyExitRequest(request);
    EXPECT_EQ(g_SceneState.scene, kSceneTitle);
    EXPECT_EQ(g_SceneState.titleReturnValue, 1);
}

}  // namespace
