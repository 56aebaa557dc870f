// Training while waiting for a casual match, in the running game by keys
// against the lobby service: B opens casual match, finds no room in the
// room list and presses the training button; B trains, with the guest's
// banner at the top of the screen. A hosts a room and, while it waits for
// an opponent, presses the training button too: A trains under the host's
// banner while its room waits on. B's search finds A's room in the
// background, joins and connects, and the wait's notice slides in over
// training on both; each one's decide fades training out and brings it back
// to the online menus, straight into the matching dialog (A as the host),
// where both accept; the battle is fought (A strikes, B does not strike
// back) and both come back to the top menu. On PostgreSQL through two service
// processes (skipped where it is not installed), so that the room B's
// search finds in the background is one A made through the other service;
// the room member's run below is on SQLite. Alone, a guest who trains and
// leaves by training's own "casual match menu" is back at the casual match
// panel; training again, the lobby service goes away and the error exit
// tells of the lost connection.
// A player-match room's member trains from the room menu's training row,
// stays in the room meanwhile (the room's banner at the top), and comes
// back into the room by training's own "back to the room"; it trains again
// and, when the owner readies, the room's battle needs the member, whose
// training fades out by itself. Back in the room's rotation it readies and
// both play the room's battle (the same confirmed frames on both) and are
// back in the room. Training a third time, the lobby service goes away:
// training ends and the visit leaves the room with the lost connection's
// message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <vector>

#include "battle/hud/player_plate.h"
#include "battle/records/net_session_state.h"
#include "chara/state/battle_flow_state.h"
#include "lobby_service/lobby_server.h"
#include "net/dialog/net_common_dialog.h"
#include "net/rooms/train_wait.h"
#include "online/flow/top_machine.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/training_road.h"
#include "online/screens/network_banner.h"
#include "online/ui/net_header_anim.h"
#include "rollback/online_battle.h"
#include "run_lobby_services.h"
#include "shell/frame_step.h"
#include "shell/play_modes.h"
#include "shell/scene_state.h"
#include "training/training_menu.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"
#include "online_battle_person.h"

namespace fs = std::filesystem;

namespace {

NetRoomProcess& Room() { return NetMenuTop_RoomEntry().room; }
NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

bool RoomListEmpty() { return g_NetMenuTop.state == kNetTopCasualRoom && Room().list.state == kNetRoomListEmpty; }

bool MatchingChoiceShown() {
    return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcConnecting &&
           g_NetMatchingDialog.state == kNetMatchingChoosing && g_NetMatchingDialog.confirm.state == 2;
}

bool TrainingOf(int32_t road) {
    return g_SceneState.scene == kSceneBattle && g_BtlModeInfo.playKind == kPlayKindTraining &&
           NetTrainingRoad_Kind() == road;
}

bool Training() { return TrainingOf(kTrainingRoadVisit); }

// From the top menu's casual match row into the room list, which finds no
// room.
bool OpenEmptyRoomList(GameRun& game) {
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return Room().state == kNetRoomProcPanel && Room().panel.host.panel.state == 4; },
                        900))
        return false;
    if (!game.StepUntil([] { return NetHeaderAnim::Instance().IsSettled(); }, 120)) return false;
    game.Press("key J");
    if (!StepUntilPaced(game, RoomListEmpty, 3000)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// Paired: the matching dialog accepted, the battle fought to its result
// (the host, on side 0, fights it to a knock-out by its keys; the guest
// does not strike back) and the top menu back. Empty when it went so, else
// what went wrong.
std::string AcceptAndPlay(GameRun& game) {
    if (!StepUntilPaced(game, MatchingChoiceShown, 3000)) return "the matching dialog did not show";
    for (int32_t i = 0; i < 20; ++i) game.Step();
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle && g_NetSession.onlineBattle != 0; },
                        6000))
        return "the online battle did not begin";
    if (g_NetSession.localSide == 0) OnlineBattlePerson_FightToTheEnd(game);
    if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneWinDemo; }, 12000))
        return "the battle did not end";
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 3000)) return "the top menu did not open after the battle";
    return "";
}

// The training wait's notice has slid in over training.
bool NoticeShown() {
    return g_NetTrainWait.noticeState == 1 && g_NetTrainWait.window.state == 1 && g_NetTrainWait.window.slide == 0;
}

// Player A, in a child process: hosts from the empty room list once B
// trains, a room of one-round battles, and trains while the room waits;
// told of B over training, goes on and plays the match.
int RunHost(const fs::path& run, const fs::path& shots, uint16_t port) {
    const fs::path user = OnlineSteps_Player(run, "a", port, 1, "Casual Host");
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player A: %s (top %d, room %d, scene %d)\n", what.c_str(), g_NetMenuTop.state,
                     Room().state, g_SceneState.scene);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game)) return fail(10, "the top menu did not open");
        if (!OpenEmptyRoomList(game)) return fail(11, "the room list did not come up empty");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-trains"); }, 60000))
            return fail(12, "B never trained");
        g_OnlineMatchSetting.rounds = 1;
        // The empty list searches again now and then; its button is read
        // while it shows that no room is open.
        if (!StepUntilPaced(game, RoomListEmpty, 600)) return fail(16, "the room list stopped showing no room");
        game.Press("key Return");
        if (!StepUntilPaced(game, [] { return Room().state == kNetRoomProcConnecting; }, 3000))
            return fail(13, "the room was not made");
        // The room waits for an opponent: the host trains meanwhile.
        game.Press("key =");
        if (!StepUntilPaced(game, Training, 3000)) return fail(17, "the host did not train");
        for (int32_t i = 0; i < 60; ++i) game.Step();
        NetModeBannerInputs in = NetModeBanner_InputSource()();
        if (NetModeBanner_KindDue(in) != kBannerTrainingHost) return fail(18, "the host's banner is not due");
        if (NetTrainingRoad_Seek().state != kSeekHostWaiting && NetTrainingRoad_Seek().state != kSeekConnected)
            return fail(19, "the host's room does not wait on");
        ShootKept(game, shots, "banner_training_host.png");
        if (!StepUntilPaced(game, NoticeShown, 60000)) return fail(20, "the notice never showed over training");
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneOnlineMenu; }, 600))
            return fail(21, "training did not end for the match");
        if (const std::string problem = AcceptAndPlay(game); !problem.empty()) return fail(14, problem);
        OnlineSteps_Mark(run / "a-back");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-back"); }, 60000)) return fail(15, "B never came back");
    });
    return failure ? failure : status;
}

// The lobby services of a run (SQLite, or PostgreSQL through two service
// processes) with player A beside them in a child process; B plays on the
// last service's port.
struct TwoPlayerRun {
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    pid_t other = -1;

    TwoPlayerRun(bool postgres, const fs::path& run, const std::function<int(uint16_t)>& playerA) {
        other = ForkPlayerBesideServices([&](uint16_t port) { return port ? playerA(port) : 2; }, [&]() -> uint16_t {
            services = RunLobbyServices_Start(postgres, run, &cluster, &error, &missing);
            return services.empty() ? 0 : uint16_t(services.front()->Port());
        });
    }
    bool Started() const { return other >= 0 && !services.empty() && services.back()->Port() != 0; }
    uint16_t Port() const { return uint16_t(services.back()->Port()); }
    // A's exit status once it has ended; -1 when it did not end by itself.
    int OtherStatus() const {
        int status = 0;
        if (other < 0 || waitpid(other, &status, 0) != other || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

TEST(TrainingWhileWaiting, AGuestAndAHostTrainAreToldOfEachOtherOverTrainingAndPlayTheMatch) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "postgres";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* player : {"a", "b"}) fs::remove(run / player / "talvorin.log");
    for (const char* mark : {"b-trains", "a-back", "b-back"}) fs::remove(run / mark);
    TwoPlayerRun players(true, run, [&](uint16_t port) { return RunHost(run, shots, port); });
    if (!players.Started()) {
        players.OtherStatus();
        if (players.missing) GTEST_SKIP() << "skipped: " << players.error;
        FAIL() << players.error;
    }
    const fs::path user = OnlineSteps_Player(run, "b", players.Port(), 2, "Casual Guest");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game));
        ASSERT_TRUE(OpenEmptyRoomList(game)) << "room " << Room().state << " list " << Room().list.state;

        // The training button: the menus leave for training, the rooms
        // are sought meanwhile.
        game.Press("key =");
        ASSERT_TRUE(StepUntilPaced(game, Training, 3000)) << "scene " << g_SceneState.scene << " top "
                                                          << g_NetMenuTop.state;
        for (int32_t i = 0; i < 120; ++i) game.Step();
        EXPECT_EQ(g_NetTrainWait.state, kTrainWaitSearching);
        EXPECT_EQ(NetModeBanner_KindDue(NetModeBanner_InputSource()()), kBannerTrainingGuest);
        EXPECT_NE(NetModeBanner_Icon(true), nullptr) << "the banner's icon outlives the menus' release";
        EXPECT_EQ(BtlPlate_Profile(0, g_BtlPlayerRecords[0].chara).name, "Casual Guest")
            << "training's plate names the player as the online menus do";
        ShootKept(game, shots, "banner_training_wait.png");
        OnlineSteps_Mark(run / "b-trains");

        // A hosts and trains: its room is found, joined and connected while
        // both train; the notice slides in over training and stays until B
        // goes on.
        ASSERT_TRUE(StepUntilPaced(game, NoticeShown, 60000)) << "seek " << NetTrainingRoad_Seek().state;
        for (int32_t i = 0; i < 60; ++i) game.Step();
        EXPECT_TRUE(Training()) << "training goes on under the notice";
        ShootKept(game, shots, "training_wait_notice.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneOnlineMenu; }, 600))
            << "wait " << g_NetTrainWait.state;
        EXPECT_EQ(NetTrainingRoad_Kind(), kTrainingRoadOff);
        const std::string problem = AcceptAndPlay(game);
        ASSERT_EQ(problem, "") << "top " << g_NetMenuTop.state << " room " << Room().state << " scene "
                               << g_SceneState.scene;
        OnlineSteps_Mark(run / "b-back");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-back"); }, 60000)) << "A never came back";
    });
    EXPECT_EQ(status, 0);
    for (const char* mark : {"b-trains", "b-back"}) OnlineSteps_Mark(run / mark);
    EXPECT_EQ(players.OtherStatus(), 0) << "player A's run (its reason is in the log above)";
    // Both visits ended with the training wait (B seeking, A hosting) and
    // came back into the matching dialog; the same battle on both machines.
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "casual room: the player trains while waiting").size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "casual room: the host trains while waiting").size(), 1u);
    const char* const backIntoTheDialog = "casual room: back from training to the matching dialog";
    for (const char* player : {"a", "b"})
        EXPECT_EQ(OnlineSteps_LogLines(run / player, backIntoTheDialog).size(), 1u) << player;
    const char* const asTheHost = "casual room: connected; the matching dialog opens as side 0";
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", asTheHost).size(), 1u);
    const char* const handOver = "online: the match hands over to the battle";
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", handOver).size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", handOver), OnlineSteps_LogLines(run / "b", handOver));
}

// Player A, in a child process: creates a player-match room, readies once
// B trains the second time, plays the room's battle against B and is back
// in its room.
int RunRoomOwner(const fs::path& run, uint16_t port) {
    OnlineSteps_Player(run, "a", port, 1, "Room Owner");
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player A: %s (top %d)\n", what.c_str(), g_NetMenuTop.state);
        failure = code;
    };
    const int status = GameRun::Play({{}, run / "a", "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToOnlineTopMenu(game, 0)) return fail(10, "the top menu did not open");
        if (!OnlineSteps_OpenPlayerMatchMenu(game, true)) return fail(11, "the create menu did not open");
        game.Press("key J");
        if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 1500)) return fail(12, "the room did not open");
        const uint64_t lobby = GameSession_CurrentLobby();
        OnlineSteps_Mark(run / "a-in-room");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-trains"); }, 60000))
            return fail(13, "B never trained");
        g_OnlineMatchSetting.rounds = 1;
        game.Press("key J");
        // A fights the room's battle to a knock-out; B does not strike back.
        if (!StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle && g_NetSession.onlineBattle != 0; },
                            30000))
            return fail(16, "the room's battle did not begin");
        OnlineBattlePerson_FightToTheEnd(game);
        if (const std::string problem = OnlineSteps_PmBackInTheRoomAfterItsBattle(game, lobby); !problem.empty())
            return fail(15, problem);
        OnlineSteps_Mark(run / "a-back");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-back"); }, 60000))
            return fail(14, "B never came back");
    });
    return failure ? failure : status;
}

// The room menu's training row, opened while the room waits, picked.
::testing::AssertionResult TrainFromTheRoomMenu(GameRun& game) {
    game.Press("key Return");
    PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
    if (!StepUntilPaced(game, [&] { return menu.frame.IsOpen(); }, 300))
        return ::testing::AssertionFailure() << "the room menu did not open";
    if (!StepUntilPaced(game, [&] { return !menu.RowGrey(kRowTraining); }, 300))
        return ::testing::AssertionFailure() << "the row does not read the room's waiting phase";
    // The cursor passes grey rows: should the row grey again on the way,
    // or the menu close, the walk gives up instead of pressing for ever.
    for (int32_t presses = 0; menu.cursor.top + menu.cursor.row != kRowTraining; ++presses) {
        if (presses > 2 * kRoomMenuRows || !menu.frame.IsOpen())
            return ::testing::AssertionFailure() << "the cursor never reached the training row (row grey "
                                                 << menu.RowGrey(kRowTraining) << ")";
        game.Press("key S");
    }
    game.Press("key J");
    if (!StepUntilPaced(game, [] { return TrainingOf(kTrainingRoadRoom); }, 3000))
        return ::testing::AssertionFailure() << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state;
    return ::testing::AssertionSuccess();
}

// Back on the room's screen, in the room's wait and in the battle's link
// again.
::testing::AssertionResult BackInTheRoom(GameRun& game) {
    if (!StepUntilPaced(game, OnlineSteps_PmRoomScreenShown, 3000))
        return ::testing::AssertionFailure() << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state;
    if (NetTrainingRoad_Kind() != kTrainingRoadOff) return ::testing::AssertionFailure() << "training still runs";
    if (!StepUntilPaced(game, [] {
            const NetLobbyState* room = NetLobby_Default();
            return room && room->Phase() == kLobbyInRoom && room->Slot(room->SelfIndex()).linked == 1;
        }, 600))
        return ::testing::AssertionFailure() << "not back in the room's wait and rotation";
    if (OnlineSteps_PmMembersShown() != 2) return ::testing::AssertionFailure() << "the room does not show both";
    return ::testing::AssertionSuccess();
}

// B trains from the room menu and comes back by training's "back to the
// room"; trains again and is called back when A readies; readies itself,
// and both play the room's battle and are back in the room.
TEST(TrainingInARoom, AMemberBackFromTrainingByItsExitOrTheCallBackReadiesAndPlaysTheRoomsBattle) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "room";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    for (const char* player : {"a", "b"}) fs::remove(run / player / "talvorin.log");
    for (const char* mark : {"a-in-room", "b-trains", "a-back", "b-back"}) fs::remove(run / mark);
    TwoPlayerRun players(false, run, [&](uint16_t port) { return RunRoomOwner(run, port); });
    ASSERT_TRUE(players.Started()) << players.error;
    OnlineSteps_Player(run, "b", players.Port(), 2, "Room Member");
    const int status = GameRun::Play({{}, run / "b", "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game, 1));
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-in-room"); }, 60000)) << "A never made its room";
        ASSERT_TRUE(OnlineSteps_OpenPlayerMatchMenu(game, false));
        ASSERT_TRUE(OnlineSteps_PmSearchAndJoin(game)) << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(StepUntilPaced(game, [] { return OnlineSteps_PmMembersShown() == 2; }, 3000));
        const uint64_t lobby = GameSession_CurrentLobby();
        for (int32_t i = 0; i < 60; ++i) game.Step();

        // The room menu's training row, open while the room waits.
        ASSERT_TRUE(TrainFromTheRoomMenu(game));
        PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
        for (int32_t i = 0; i < 120; ++i) game.Step();
        const NetLobbyState* room = NetLobby_Default();
        ASSERT_NE(room, nullptr) << "the member is still in the room";
        EXPECT_EQ(room->Slot(room->SelfIndex()).linked, 0) << "out of the rotation while training";
        EXPECT_EQ(NetModeBanner_KindDue(NetModeBanner_InputSource()()), kBannerRoom);
        EXPECT_NE(NetModeBanner_Icon(true), nullptr) << "the banner's icon outlives the menus' release";
        EXPECT_EQ(BtlPlate_Profile(0, g_BtlPlayerRecords[0].chara).name, "Room Member");
        ShootKept(game, shots, "banner_room_training.png");
        EXPECT_FALSE(menu.frame.IsOpen());

        // START opens training's menu only; its "back to the room", yes.
        ASSERT_TRUE(OnlineSteps_FindTrainingItem(game, kTrItemPlayerMatchExit));
        EXPECT_FALSE(menu.frame.IsOpen()) << "the room's menu stays shut under training's";
        game.Press("key J");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(BackInTheRoom(game)) << "by training's exit";
        for (int32_t i = 0; i < 60; ++i) game.Step();

        // Training again: A readies, the room's battle needs B, whose
        // training fades out by itself into the room.
        ASSERT_TRUE(TrainFromTheRoomMenu(game)) << "the second training";
        for (int32_t i = 0; i < 60; ++i) game.Step();
        OnlineSteps_Mark(run / "b-trains");
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_NetTrainWait.state == kTrainWaitFading; }, 6000))
            << "the call-back did not come (wait " << g_NetTrainWait.state << ")";
        EXPECT_TRUE(TrainingOf(kTrainingRoadRoom)) << "training fades out";
        ASSERT_TRUE(BackInTheRoom(game)) << "by the call-back";

        // B readies; the battle is fought and both are back in the room.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        g_OnlineMatchSetting.rounds = 1;
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            const NetLobbyState* room = NetLobby_Default();
            return room && NetRoomQueue_BothReady(room->PlayOrder());
        }, 600)) << "B's ready did not reach the room";
        ASSERT_EQ(OnlineSteps_PmBackInTheRoomAfterItsBattle(game, lobby), "")
            << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state << " error "
            << (NetLobby_Default() ? NetLobby_Default()->ErrorCode() : 0);
        EXPECT_EQ(OnlineSteps_PmMembersShown(), 2);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-back"); }, 60000)) << "A never came back";

        // Training once more while A waits in its room; the lobby service
        // goes away meanwhile: training ends and, as on a casual visit's
        // road, the online menus take their error exit, whose message
        // names the lost connection, and its answer leads to the main menu.
        for (int32_t i = 0; i < 60; ++i) game.Step();
        ASSERT_TRUE(TrainFromTheRoomMenu(game)) << "the third training";
        for (int32_t i = 0; i < 60; ++i) game.Step();
        for (const std::unique_ptr<LobbyServer>& service : players.services) service->Stop();
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopErrorMessage && NetCommonDlg_IsShown();
        }, 3000)) << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state << " wait " << g_NetTrainWait.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConnectionLost);
        EXPECT_EQ(NetTrainingRoad_Kind(), kTrainingRoadOff);
        EXPECT_EQ(Visit().State(), 0) << "the visit is over";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        game.Press("key J");
        EXPECT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneMainMenu; }, 1500))
            << "top " << g_NetMenuTop.state << " scene " << g_SceneState.scene;
        OnlineSteps_Mark(run / "b-back");
    });
    EXPECT_EQ(status, 0);
    OnlineSteps_Mark(run / "b-back");
    EXPECT_EQ(players.OtherStatus(), 0) << "player A's run (its reason is in the log above)";
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "training wait: the network was lost").size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "training wait: the room's battle needs this member").size(), 1u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "online menus: back from the room's training; into the room again").size(),
              3u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "player match: back in the room from training while it waited").size(), 3u);
    EXPECT_EQ(OnlineSteps_LogLines(run / "b", "player match: back in the room after its battle").size(), 1u);
    for (const char* player : {"a", "b"})
        EXPECT_EQ(OnlineSteps_LogLines(run / player, "online menus: back from the room's battle; into the room again")
                      .size(),
                  1u)
            << player;
    EXPECT_EQ(OnlineSteps_SameConfirmedFrames(run / "a", run / "b", 1), "");
}

TEST(TrainingWhileWaitingAlone, TrainingsExitGoesBackToTheCasualMatchPanelAndALostServiceEndsTraining) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "alone";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    LobbyServer server;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error)) << error;
    OnlineSteps_Player(run, "a", uint16_t(server.Port()), 1, "Casual Guest");
    const int status = GameRun::Play({{}, run / "a", "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game));
        ASSERT_TRUE(OpenEmptyRoomList(game));
        game.Press("key =");
        ASSERT_TRUE(StepUntilPaced(game, Training, 3000)) << "scene " << g_SceneState.scene;
        for (int32_t i = 0; i < 60; ++i) game.Step();
        ASSERT_TRUE(OnlineSteps_FindTrainingItem(game, kTrItemCasualExit));
        game.Press("key J");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        game.Press("key J");
        const auto panelShown = [] {
            return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcPanel &&
                   Room().panel.host.panel.state == 4;
        };
        ASSERT_TRUE(StepUntilPaced(game, panelShown, 3000))
            << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state << " room " << Room().state;
        EXPECT_EQ(NetTrainingRoad_Kind(), kTrainingRoadOff);
        EXPECT_EQ(g_NetTrainWait.state, kTrainWaitOff);
        EXPECT_FALSE(NetLobby_IsBusyCore()) << "no room is held";

        // Training again from the room list; the lobby service goes away
        // meanwhile: training ends and the error exit names the loss.
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, RoomListEmpty, 3000)) << "room " << Room().state;
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key =");
        ASSERT_TRUE(StepUntilPaced(game, Training, 3000)) << "scene " << g_SceneState.scene;
        for (int32_t i = 0; i < 60; ++i) game.Step();
        server.Stop();
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopErrorMessage && NetCommonDlg_IsShown();
        }, 3000)) << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state
                  << " wait " << g_NetTrainWait.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRowConnectionLost);
        EXPECT_EQ(NetTrainingRoad_Kind(), kTrainingRoadOff);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "training_wait_link_lost.png");
        game.Press("key J");
        EXPECT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneMainMenu; }, 1500))
            << "top " << g_NetMenuTop.state << " scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(OnlineSteps_LogLines(run / "a", "training wait: the network was lost").size(), 1u);
}

}  // namespace
