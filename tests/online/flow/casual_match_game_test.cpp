// The casual match road in the running game, as a person walks it against
// the lobby service (the rooms the rank setting panel hosts, not the
// player-match rooms): from the main menu to "Online", Casual Match, and the
// room panel shows; its start looks for rooms, finds none and says so; the
// list's button makes the player's room on the service instead and the room
// waits for an opponent with its message; the player gives up waiting,
// the room is left with its message and the panel shows again; backed out
// of it, the top menu is back on its row. Two players: A hosts a room that
// turns away players who often leave matches; B's room list shows A's
// room, B (who often leaves) is refused with its message and stays in the
// list, then with a good record picks it again and joins it; the two
// connect, both see the matching dialog at once and accept, and both come
// back to the top menu; on SQLite, and on PostgreSQL through two service
// processes. Rank match: its screen's menu beside the setting panel, the
// settings changed and started from, the rank room visit's list (no room
// yet) and the room hosted instead, left to the top menu; backed out of the
// screen's menu, the top menu again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "lobby_service/lobby_server.h"
#include "pg_cluster.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_online_data.h"
#include "net/rooms/room_setting.h"
#include "online/rooms/session_steps.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "online/flow/top_machine.h"
#include "online/ui/net_header_anim.h"
#include "online/matching/matching_dialog.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/room_entry_process.h"
#include "online/rooms/root_menu_process.h"
#include "online/res/subscreen/subscreen_host.h"
#include "shell/frame_step.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCasualRow = 0, kRankRow = 1;

NetRoomProcess& Room() { return NetMenuTop_RoomEntry().room; }

bool TopMenuShown() {
    return g_NetMenuTop.state == kNetTopRootMenu && NetMenuTop_RootMenu().controller.window.state == kNetWinMain;
}

bool PanelTakesInput() {
    return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcPanel &&
           Room().panel.host.panel.state == 4;
}

void Mark(const fs::path& file) { std::ofstream(file) << "1\n"; }

// A player's own user folder below the run folder, signed in to the service
// on port as player number.
fs::path Player(const fs::path& run, const char* folder, uint16_t port, int number, const char* name) {
    const fs::path user = run / folder;
    fs::create_directories(user);
    g_KeptScreenshotsRun = user;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(port)).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", std::to_string(number).c_str(), 1);
    setenv("TALVORIN_PERSONA_NAME", name, 1);
    return user;
}

bool RoomWaits() { return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcConnecting; }

bool MatchingChoiceShown() {
    return RoomWaits() && g_NetMatchingDialog.state == kNetMatchingChoosing && g_NetMatchingDialog.confirm.state == 2;
}

// Once connected: the matching dialog on this machine, shot once the other
// machine's shows too (each says so with its file), then accepted; both
// accepted, the visit ends with its battle and the top menu opens again.
// Empty when it went so, else what went wrong.
std::string PairAndAccept(GameRun& game, const fs::path& shots, const fs::path& run, const char* self,
                          const char* other) {
    if (!StepUntilPaced(game, MatchingChoiceShown, 3000)) return "the matching dialog did not show";
    Mark(run / self);
    if (!StepUntilPaced(game, [&] { return fs::exists(run / other); }, 3000))
        return "the other player's matching dialog did not show";
    // Both cards loaded, and the line measured.
    const NetMatchingDialog& dialog = g_NetMatchingDialog;
    if (!StepUntilPaced(game, [&] {
            return dialog.vsPanel.CardShown(0) && dialog.vsPanel.CardShown(1) && dialog.line.roundTrip >= 0;
        }, 600))
        return "the cards or the line did not show";
    // The host's card on the left, the guest's on the right, on both.
    for (int32_t side = 0; side < 2; ++side)
        if (dialog.vsPanel.cards[size_t(side)].main.card.accountId != (kLobbyUserIdBase | uint64_t(side + 1)))
            return "a card shows another player";
    ShootKept(game, shots, "casual_matching.png");
    if (g_NetMatchingDialog.state != kNetMatchingChoosing) return "the matching dialog did not wait for the choice";
    game.Press("key J");
    if (!StepUntilPaced(game, TopMenuShown, 3000)) return "the top menu did not open after both accepted";
    if (NetMenuTop_RoomEntry().result != kNetEntryResultBattle) return "the visit did not end with its battle";
    return "";
}

// From the main menu through "Online" and the sign-in to the top menu.
bool WalkToTopMenu(GameRun& game) {
    if (!game.WalkToMainMenu("key J")) return false;
    for (int32_t i = 0; i < 20; ++i) {
        const MainMenuTable* table = MainMenu_LoadedTable();
        if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
        game.Press("key S");
    }
    game.Press("key J");
    if (!StepUntilPaced(game, TopMenuShown, 4000)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

// From the top menu, on its row, into the room panel.
bool OpenPanel(GameRun& game, int32_t row) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < row) game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, PanelTakesInput, 900)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    // The panel opens under the casual match's band; its start row is
    // decided once the band has opened.
    return game.StepUntil([] { return NetHeaderAnim::Instance().IsSettled(); }, 120);
}

// One player, named so, against the lobby service on SQLite, walked to the
// top menu; then `play` with the folder the run's pictures are kept in.
// The run's status.
int PlayAlone(const char* name, const std::function<void(GameRun&, const fs::path&)>& play) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    LobbyServer server;
    if (!server.Start(LobbyServerConfig{"127.0.0.1", 0, (run / "lobby.db").string()}, &error)) {
        ADD_FAILURE() << error;
        return -1;
    }
    const fs::path user = Player(run, "a", uint16_t(server.Port()), 1, name);
    return GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToTopMenu(game)) << "top " << g_NetMenuTop.state;
        play(game, shots);
    });
}

TEST(CasualMatchGame, APlayerHostsACasualRoomGivesUpWaitingAndBacksOutToTheTopMenu) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    const int status = PlayAlone("Casual Host", [&](GameRun& game, const fs::path& shots) {
        ASSERT_TRUE(OpenPanel(game, kCasualRow)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        EXPECT_EQ(Room().side, 1) << "the player looks for a room first";
        ShootKept(game, shots, "casual_panel.png");

        // The start row: the room list looks for rooms and finds none; its
        // button hosts a room instead, which is made and waits for an
        // opponent.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return Room().state == kNetRoomProcListing && Room().list.state == kNetRoomListEmpty;
        }, 1500)) << "room " << Room().state << " list " << Room().list.state;
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowNoRoom);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key Return");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Room().state == kNetRoomProcConnecting; }, 1500))
            << "room " << Room().state << " failed step " << NetLobbySteps_GetFailedStep() << " error "
            << NetLobbySteps_GetError() << " end row " << (Room().state == kNetRoomProcEndMessage ? Room().EndDialogRow() : 0);
        EXPECT_EQ(NetLobbySteps_Get().state, kLobbyFinished) << "the room's lobby was made on the service";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ASSERT_EQ(Room().state, kNetRoomProcConnecting) << "the room still waits";
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
        ShootKept(game, shots, "casual_hosting.png");

        // Given up: the room is left and the panel shows again.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, PanelTakesInput, 1500)) << "room " << Room().state;
        for (int32_t i = 0; i < 10; ++i) game.Step();
        // Backed out of the panel: the top menu, on its row.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, TopMenuShown, 900)) << "top " << g_NetMenuTop.state;
        EXPECT_EQ(window.mainCursor.row, kCasualRow);
        EXPECT_EQ(NetMenuTop_RoomEntry().result, kNetEntryResultPanelLeft);
        EXPECT_FALSE(NetLobby_IsBusyCore()) << "the room was left";
    });
    EXPECT_EQ(status, 0);
}

NetRankMatchScreen& RankScreen() { return g_NetSubScreenHost.rankMatch; }

// From the top menu, on the rank match's row, until the rank-match screen's
// menu takes input.
bool OpenRankMatch(GameRun& game) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < kRankRow) game.Press("key S");
    game.Press("key J");
    if (!StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopRankMatch && RankScreen().state == kNetRankScreenMenu &&
                   RankScreen().menu.state == 3;
        }, 900))
        return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return true;
}

TEST(RankMatchGame, APlayerSetsTheRankMatchSearchesHostsThenLeavesToTheTopMenu) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    const int status = PlayAlone("Rank Player", [&](GameRun& game, const fs::path& shots) {
        ASSERT_TRUE(OpenRankMatch(game)) << "top " << g_NetMenuTop.state << " screen " << RankScreen().state;
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubRankMatch);
        ShootKept(game, shots, "rank_match_menu.png");

        // Settings: the input goes to the panel beside the menu; the upper
        // end of the rank range starts open, one step down it is rank 9.
        game.Press("key S");
        game.Press("key J");
        NetRoomPanel& panel = RankScreen().panel;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return RankScreen().state == kNetRankScreenPanelInput && panel.state == 4;
        }, 600)) << "screen " << RankScreen().state << " panel " << panel.state;
        constexpr int32_t kUpperRow = 4, kOpenEnd = 9;
        ASSERT_NE(panel.Row(kUpperRow), nullptr);
        EXPECT_EQ(panel.Row(kUpperRow)->current, kOpenEnd);
        for (int32_t row = 0; row < kUpperRow; ++row) game.Press("key S");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ShootKept(game, shots, "rank_match_settings.png");
        game.Press("key A");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        EXPECT_EQ(panel.Row(kUpperRow)->current, kOpenEnd - 1);

        // Started from the panel: the screen closes and the rank match's
        // room visit looks for rooms, past its own panel; none is open.
        game.Press("key Return");
        NetRoomEntryProcess& visit = NetMenuTop_RoomEntry();
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopCasualRoom && Room().state == kNetRoomProcListing &&
                   Room().list.state == kNetRoomListEmpty;
        }, 1500)) << "top " << g_NetMenuTop.state << " room " << Room().state << " list " << Room().list.state;
        EXPECT_TRUE(visit.IsRanked());
        EXPECT_EQ(Room().panel.phase, kNetRoomPanelIdle) << "the visit's own panel never opened";
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowNoRoom);
        EXPECT_EQ(Room().panel.host.panel.outcome[4], kOpenEnd - 1) << "the visit has the upper end the player set";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "rank_room_list.png");

        // The list's button hosts a rank room instead; it waits for an
        // opponent with the hosting message.
        game.Press("key Return");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Room().state == kNetRoomProcConnecting; }, 1500))
            << "room " << Room().state << " end row " << (Room().state == kNetRoomProcEndMessage ? Room().EndDialogRow() : 0);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), kNetRoomRowLooking);
        ShootKept(game, shots, "rank_hosting.png");

        // Given up: the room is left and the visit ends, to the top menu on
        // the rank match's row.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, TopMenuShown, 1500)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        EXPECT_EQ(visit.result, kNetEntryResultPanelLeft);
        EXPECT_TRUE(visit.IsRanked());
        EXPECT_EQ(window.mainCursor.row, kRankRow);
        EXPECT_FALSE(NetLobby_IsBusyCore()) << "the room was left";
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "rank_visit_left.png");

        // In again, the panel shows the upper end as set; backed out of the
        // menu, the top menu once more.
        ASSERT_TRUE(OpenRankMatch(game)) << "top " << g_NetMenuTop.state << " screen " << RankScreen().state;
        ASSERT_NE(RankScreen().panel.Row(kUpperRow), nullptr);
        EXPECT_EQ(RankScreen().panel.Row(kUpperRow)->current, kOpenEnd - 1) << "the choice was saved";
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, TopMenuShown, 900)) << "top " << g_NetMenuTop.state;
        EXPECT_EQ(window.mainCursor.row, kRankRow);
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubClosed);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "rank_back_to_top.png");
    });
    EXPECT_EQ(status, 0);
}

// Into the match's first screen: the casual match's room panel, or the
// rank-match screen's menu.
bool OpenMatch(GameRun& game, bool rank) { return rank ? OpenRankMatch(game) : OpenPanel(game, kCasualRow); }

// Player A, in a child process: hosts from the empty room list as soon as
// B has reached its panel, with a room that turns away players who often
// leave matches; waits in it until B is done.
int RunHost(const fs::path& run, const fs::path& shots, uint16_t port, bool rank) {
    const fs::path user = Player(run, "a", port, 1, "Casual Host");
    int failure = 0;
    const auto fail = [&](int code, const char* what) {
        std::fprintf(stderr, "player A: %s (top %d, room %d, list %d)\n", what, g_NetMenuTop.state, Room().state,
                     Room().list.state);
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!WalkToTopMenu(game)) return fail(10, "the top menu did not open");
        if (!OpenMatch(game, rank)) return fail(11, "the panel did not open");
        // The panel's start, or the rank-match menu's search.
        game.Press("key J");
        if (!StepUntilPaced(game, [] {
                return g_NetMenuTop.state == kNetTopCasualRoom && Room().list.state == kNetRoomListEmpty;
            }, 3000))
            return fail(12, "the room list did not come up empty");
        // The room's rules: no player who often leaves matches.
        g_NetRoomInfo.lobbyFlag = 1;
        g_NetRoomInfo.lobbyWord1 = NetSession_LocalDataVersion();
        game.Press("key Return");
        if (!StepUntilPaced(game, RoomWaits, 3000)) return fail(13, "the room was not made");
        if (NetMenuTop_RoomEntry().IsRanked() != rank) return fail(16, "the visit is of the other kind");
        Mark(run / "a-hosts");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-joins"); }, 60000))
            return fail(14, "B never joined");
        if (const std::string problem = PairAndAccept(game, shots / "a", run, "a-matching", "b-matching");
            !problem.empty())
            return fail(15, problem.c_str());
    });
    return failure ? failure : status;
}

// The lobby service on SQLite, or two service processes on one PostgreSQL
// database with A and B on different ones (skipped where PostgreSQL is not
// installed); a casual match, or a rank match on SQLite.
struct RoomListRun {
    bool postgres;
    bool rank;
    const char* name;
};
class CasualMatchRoomList : public testing::TestWithParam<RoomListRun> {};

TEST_P(CasualMatchRoomList, APlayerPicksAnotherPlayersRoomIsRefusedForItsRulesThenJoinsIt) {
    const bool postgres = GetParam().postgres, rank = GetParam().rank;
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / (rank ? "rank-sqlite" : postgres ? "postgres" : "sqlite");
    for (const char* player : {"a", "b"}) fs::create_directories(shots / player);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    const pid_t host = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunHost(run, shots, port, rank) : 2; },
                                                [&]() -> uint16_t {
        const std::string storage =
            PgCluster_TestStorage(postgres, (run / "lobby.db").string(), &cluster, &error, &missing);
        if (storage.empty()) return 0;
        for (int i = 0; i < (postgres ? 2 : 1); ++i) {
            services.push_back(std::make_unique<LobbyServer>());
            if (!services.back()->Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) return 0;
        }
        return uint16_t(services.front()->Port());
    });
    ASSERT_GE(host, 0);
    if (services.empty() || services.back()->Port() == 0) {
        waitpid(host, nullptr, 0);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }
    const uint16_t port = uint16_t(services.back()->Port());

    const fs::path user = Player(run, "b", port, 2, "Casual Guest");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToTopMenu(game)) << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(OpenMatch(game, rank)) << "top " << g_NetMenuTop.state << " room " << Room().state;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "a-hosts"); }, 60000)) << "A never hosted";
        // B often leaves matches: A's room turns B away.
        g_NetOnlineLocal.disconnects = 30;
        g_NetOnlineLocal.matches = 40;
        game.Press("key J");
        NetRoomListProcess& list = Room().list;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return list.state == kNetRoomListShown && list.view.state == kNetListInput;
        }, 3000)) << "room " << Room().state << " list " << list.state;
        ASSERT_EQ(list.table.count, 1);
        const uint64_t hostId = kLobbyUserIdBase | 1;
        EXPECT_EQ(list.table.entries[0].info.idsB[0], uint32_t(hostId)) << "A's room";
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "casual_room_list.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return list.state == kNetRoomListRefused && NetCommonDlg_IsShown(); },
                                   600))
            << "list " << list.state;
        // A rank room refuses with its own row.
        EXPECT_EQ(NetCommonDlg_CurrentRow(), rank ? 185 : 86);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "casual_refused.png");
        // Answered, the list again; with a good record the room is joined.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return list.state == kNetRoomListShown && list.view.state == kNetListInput;
        }, 600)) << "list " << list.state;
        g_NetOnlineLocal.disconnects = 0;
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, RoomWaits, 3000)) << "room " << Room().state << " list " << list.state;
        EXPECT_EQ(NetLobbySteps_Get().state, kLobbyFinished) << "B is in A's room";
        Mark(run / "b-joins");
        const std::string problem = PairAndAccept(game, shots / "b", run, "b-matching", "a-matching");
        EXPECT_EQ(problem, "") << "top " << g_NetMenuTop.state << " room " << Room().state << " connection "
                               << Room().connection.state << " dialog " << g_NetMatchingDialog.state;
    });
    EXPECT_EQ(status, 0);
    Mark(run / "b-joins");
    Mark(run / "b-matching");
    int hostStatus = 0;
    ASSERT_EQ(waitpid(host, &hostStatus, 0), host);
    ASSERT_TRUE(WIFEXITED(hostStatus));
    EXPECT_EQ(WEXITSTATUS(hostStatus), 0) << "player A's run (its reason is in the log above)";
}

INSTANTIATE_TEST_SUITE_P(Backends, CasualMatchRoomList,
                         ::testing::Values(RoomListRun{false, false, "Sqlite"}, RoomListRun{true, false, "Postgres"},
                                           RoomListRun{false, true, "RankSqlite"}),
                         [](const ::testing::TestParamInfo<RoomListRun>& info) { return info.param.name; });

}  // namespace
