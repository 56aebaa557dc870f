// The online menus' screens through the sub-screen host in the running game,
// as a person reaches them: the main menu's "Online", the sign-in, the top
// menu; the ranking and the replay board and back; then "Replays": the
// player's own replays inside the online menus, one chosen, its playback to
// its end and back in the online menus; the list again, backed out of; and
// the list once more when the lobby service stops: the player is told the
// connection is lost, the list is let go as if backed out and the player
// comes back to the main menu. On SQLite: the one player asks one service
// nothing that the lobby service's own tests do not send to both back-ends;
// the three players' rooms below meet on PostgreSQL.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "lobby_service/lobby_server.h"
#include "run_lobby_services.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/net_online_data.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/room_view_feed.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/lobby_session.h"
#include "online/rooms/lobby_steps.h"
#include "online/rooms/player_match_root_process.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/room_menu/room_extra_menu.h"
#include "online/rooms/root_menu_process.h"
#include "online/screens/search/room_row_table.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "replay_slot_samples.h"
#include "services/network_data.h"
#include "services/online_status.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "shell/settings_file.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

// The top menu's rows: the ranking, the player's replays, the replay board.
constexpr int32_t kRankingRow = 4, kReplaysRow = 5, kReplayBoardRow = 6;

bool ListTakesInput() {
    const ReplayListScene* list = ReplayList_Current();
    return g_NetMenuTop.state == kNetTopReplayList && list && list->state == kRepListInput && list->listShown;
}

bool BoardShowsList() {
    return g_NetSubScreenHost.state == kNetSubBoard && g_NetRankingBoard.state == kNetBoardList;
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

const NetSearchWindow& TopWindow() { return NetMenuTop_RootMenu().controller.window; }

// The top menu's cursor on `row`.
void TopMenuToRow(GameRun& game, int32_t row) {
    const NetSearchWindow& window = TopWindow();
    while (window.mainCursor.row < row) game.Press("key S");
    while (window.mainCursor.row > row) game.Press("key W");
}

// Out of the top menu through the leave question to the main menu.
bool TopMenuToMainMenu(GameRun& game) {
    TopMenuToRow(game, kNetWinRows - 1);
    game.Press("key J");
    game.Press("key J");
    return StepUntilPaced(game, InMainMenu, 1200);
}

TEST(SubScreenHostGame, TheTopMenusScreensRunThroughTheHostAndTheListGoesWhenTheServiceStops) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "sqlite";
    fs::create_directories(shots);
    const fs::path user = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    LobbyServer service;
    ASSERT_TRUE(service.Start(LobbyServerConfig{"127.0.0.1", 0, (user / "lobby.db").string()}, &error)) << error;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(service.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", "Online Tester", 1);

    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        // Three offline matches in the replay slots.
        {
            ReplaySlots slots;
            ReplaySlotSampleOptions options;
            options.used = 3;
            options.framesPerRound = 60;
            ReplaySlotSample_Fill(slots, options);
            SaveFolder_Ensure();
            ASSERT_TRUE(DiskFile_WriteWhole(DiskPath_Locate(ReplaySaveFlow_FilePath(), DiskPathUse::Write),
                                            slots.Data(), kReplaySlotFileBytes));
        }
        const NetSearchWindow& window = TopWindow();
        const auto inTopMenu = OnlineSteps_InTopMenu;
        const auto toRow = [&](int32_t row) {
            TopMenuToRow(game, row);
            ASSERT_EQ(window.mainCursor.row, row);
        };
        ASSERT_TRUE(OnlineSteps_MainMenuToTopMenu(game)) << "state " << g_NetMenuTop.state;
        EXPECT_EQ(g_NetSubScreenHost.mode, 1) << "the host has begun";

        // The ranking and the replay board open through the host and lead
        // back to the top menu.
        for (const auto& [row, name] : {std::pair{kRankingRow, "host-ranking.png"},
                                        std::pair{kReplayBoardRow, "host-replay-board.png"}}) {
            toRow(row);
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, BoardShowsList, 1200)) << "state " << g_NetMenuTop.state;
            EXPECT_EQ(g_NetRankingBoard.group, row == kRankingRow ? kNetBoardRanking : kNetBoardReplay);
            ASSERT_TRUE(StepUntilPaced(game, [] { return g_NetRankingBoard.display.rowFill != kNetFillUncovered; }, 600));
            for (int32_t i = 0; i < 40; ++i) game.Step();
            ShootKept(game, shots, name);
            game.Press("key K");
            ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 1200)) << "state " << g_NetMenuTop.state;
            EXPECT_TRUE(NetSubScreen_IsInState(kNetSubQueryClosed));
        }

        // "Replays": the player's own replays inside the online menus.
        toRow(kReplaysRow);
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, ListTakesInput, 900))
            << "state " << g_NetMenuTop.state << " host " << g_NetSubScreenHost.state;
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubReplayList);
        EXPECT_TRUE(ReplayList_ModeFlags().embedded);
        EXPECT_EQ(ReplayList_Current()->viewCount, 3);
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "host-replays.png");

        // The second replay: its window, then its playback.
        game.Press("key S");
        game.Press("key J");
        ASSERT_TRUE(game.StepUntil([] {
            const ReplayListScene* list = ReplayList_Current();
            return list && list->state == kRepListInfo && list->info.state == kReplayInfoInput;
        }, 120)) << "the information window opens";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "host-replay-info.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1200))
            << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state;
        EXPECT_EQ(ReplayList_GetPlaybackSource(), kRepListSourceOnlineMenus);
        EXPECT_EQ(ReplayList_Current(), nullptr) << "the list went when the replay was chosen";
        // The playback to its end, and back in the online menus' top
        // menu. The playback asks the service nothing: its frames need not
        // wait for real time to pass.
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu; }, 8000))
            << "scene " << g_SceneState.scene;
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 4000)) << "state " << g_NetMenuTop.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();

        // The list again, where the playback left it.
        toRow(kReplaysRow);
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, ListTakesInput, 900)) << "state " << g_NetMenuTop.state;
        EXPECT_EQ(g_ReplayListPlace.cursor, 1) << "the list stands where the playback left it";
        // Backing out lets the list go with its slots and leads to the top
        // menu on its row.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 1200)) << "state " << g_NetMenuTop.state;
        EXPECT_EQ(ReplayList_Current(), nullptr);
        EXPECT_FALSE(ReplayList_HasSlots()) << "freed when backed out";
        EXPECT_FALSE(ReplayList_ModeFlags().embedded);
        EXPECT_EQ(window.mainCursor.row, kReplaysRow);

        // The list once more, and the lobby service stops while it shows:
        // the link is lost, the list let go as if backed out, and the
        // player told so.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, ListTakesInput, 900)) << "state " << g_NetMenuTop.state;
        EXPECT_TRUE(Network_Get().started) << "the menus run the network data object";
        service.Stop();
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kNetRowConnectionLost;
        }, 600)) << "state " << g_NetMenuTop.state << " host " << g_NetSubScreenHost.state;
        EXPECT_TRUE(NetOnlineStatus_Get().linkStatus & kNetStatusLost);
        EXPECT_EQ(ReplayList_Current(), nullptr) << "closed and deleted";
        EXPECT_FALSE(ReplayList_HasSlots());
        EXPECT_FALSE(ReplayList_ModeFlags().embedded);
        EXPECT_FALSE(ReplayList_ModeFlags().networkList);
        EXPECT_EQ(g_NetSubScreenHost.state, kNetSubIdle) << "the host let the list go";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "host-replays-lost.png");
        // Answered, the menus leave for the main menu; the online modes'
        // end takes the lost link's mark with them.
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 2400))
            << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state;
        EXPECT_FALSE(Network_Get().started);
        EXPECT_EQ(NetOnlineStatus_Get().linkStatus, 0u);
    });
    EXPECT_EQ(status, 0);
    // The playback left the menus holding what they come back to: only the
    // replay's level was let go.
    size_t replayReleases = 0;
    std::ifstream log(user / "talvorin.log");
    for (std::string line; std::getline(log, line);)
        replayReleases += line.find("online menus: leaving with result 2 lets go of level 2") != std::string::npos;
    EXPECT_EQ(replayReleases, 1u);
}

// Three players, each in a game process of its own: A makes a room of two
// (its Members row at 2) and C a room of nine; B searches and finds both,
// each with its owner in it and its own size (host-search-results). C then
// leaves its room and searches too: A's room, one of two, is listed. B joins
// A's room and stands in it beside A, the room's other lines closed
// (host-room-two); now C picks A's full room: the service turns it away at
// once, C is told the room is full (host-room-full) and is back in the
// search menu, and searched again, the full room is no longer listed. B
// leaves, and all three go back to the main menu. On PostgreSQL (skipped
// where it is not installed) behind two service processes, so that rooms
// made through one are found and joined through the other: A signs in to
// the first, B and C to the second. A and C run in child processes forked
// before the services start; they meet B through marker files in the run's
// folder.
constexpr int32_t kPlayerMatchRow = 2;
constexpr const char* kFirstOwner = "Dusk Owner";
constexpr const char* kSecondOwner = "Ember Owner";
// The create menu's Members row (2 to 9 members, 9 at first) and the press
// that lowers it to 2.
constexpr int32_t kMembersRow = 3;
constexpr int32_t kMembersToTwo = 7;
// The message of a join the service turned away from a full room, and the
// frames the room's own join would wait for its host's answer (ten
// requests a second apart) before it gave up.
constexpr int32_t kRoomFullRow = 36;
constexpr int32_t kJoinAnswerFrames = 10 * 60;

NetPlayerMatchController& Visit() { return NetPlayerMatchRootProcess_Get().Controller(); }

int32_t MembersShown() {
    const NetLobbyState* lobby = NetLobby_Default();
    if (!lobby) return 0;
    int32_t members = 0;
    for (const NetRoomLine& line : NetRoomViewFeed_FromLobby(*lobby).lines)
        members += line.kind == kRoomLineMember ? 1 : 0;
    return members;
}

bool RoomScreenShown() {
    return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == kPmInRoom &&
           NetSubScreen_IsInState(kNetSubQueryRoom) && g_NetSubScreenHost.playerMatch.room.state == kRoomProcInRoom;
}

// From the main menu to the top menu and into Player Match's create (the
// sub-list's first entry) or search (its second) menu, the player's online
// fighter `fighter`; true once the menu is in.
bool MainMenuToPlayerMatch(GameRun& game, bool create, int32_t fighter) {
    if (!game.WalkToMainMenu("key J") || !OnlineSteps_MainMenuToTopMenu(game)) return false;
    g_NetOnlineLocal.selection.set = 1;
    g_NetOnlineLocal.selection.character = fighter;
    g_NetOnlineLocal.selection.colour = 0;
    TopMenuToRow(game, kPlayerMatchRow);
    game.Press("key J");
    const NetSearchWindow& window = TopWindow();
    if (!StepUntilPaced(game, [&] { return window.state == kNetWinSub; }, 300)) return false;
    for (int32_t i = 0; i < 10; ++i) game.Step();
    const int32_t subRow = create ? 0 : 1;
    for (int32_t i = 0; i < kNetWinSubRows && window.subCursor.row != subRow; ++i)
        game.Press(window.subCursor.row < subRow ? "key S" : "key W");
    game.Press("key J");
    const int32_t menu = create ? kPmCreateMenu : kPmSearchMenu;
    if (!StepUntilPaced(game, [&] { return g_NetMenuTop.state == kNetTopPlayerMatch && Visit().State() == menu; },
                        900))
        return false;
    for (int32_t i = 0; i < 30; ++i) game.Step();
    return true;
}

// From the visit's own menu (once it has slid in) back to the player-match
// menu, the top menu and through the leave question to the main menu.
bool VisitMenuToMainMenu(GameRun& game) {
    for (int32_t i = 0; i < 40; ++i) game.Step();
    game.Press("key K");
    if (!StepUntilPaced(game, [] {
            return g_NetMenuTop.state == kNetTopPlayerMatchMenu &&
                   g_NetSubScreenHost.playerMatch.rootMenu.state == kPmRootChoosing;
        }, 600))
        return false;
    game.Press("key K");
    if (!StepUntilPaced(game, OnlineSteps_InTopMenu, 600)) return false;
    for (int32_t i = 0; i < 20; ++i) game.Step();
    return TopMenuToMainMenu(game);
}

// In the create menu: the Members row lowered by `lower` presses, then the
// title row creates the room; true once its room screen shows.
bool CreateRoom(GameRun& game, int32_t lower) {
    for (int32_t i = 0; i < kMembersRow; ++i) game.Press("key S");
    for (int32_t i = 0; i < lower; ++i) game.Press("key A");
    for (int32_t i = 0; i < kMembersRow; ++i) game.Press("key W");
    game.Press("key J");
    return StepUntilPaced(game, RoomScreenShown, 1500);
}

// A's run: makes a room of two with the offered name (its own), waits in it
// until B has been and gone, leaves it by the room menu's last row and goes
// back to the main menu. 0, or why it stopped.
int RunRoomOwner(const fs::path& run, uint16_t port) {
    const fs::path user = OnlineSteps_Player(run, "a", port, 1, kFirstOwner);
    int failure = 0;
    const auto fail = [&](int code, const char* what) {
        std::fprintf(stderr, "owner a: %s (top %d, visit %d)\n", what, g_NetMenuTop.state, Visit().State());
        failure = code;
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!MainMenuToPlayerMatch(game, true, 1)) return fail(10, "the create menu did not open");
        if (!CreateRoom(game, kMembersToTwo)) return fail(11, "the room screen did not show");
        if (NetLobby_Default()->MemberCount() != 2) return fail(17, "the room does not hold two");
        OnlineSteps_Mark(run / "a-in-room");
        if (!StepUntilPaced(game, [&] { return fs::exists(run / "b-left"); }, 60000)) return fail(12, "B never left");
        game.Press("key Return");
        if (!StepUntilPaced(game, [] { return PlayerMatchExtraMenu_Get().frame.IsOpen(); }, 120))
            return fail(13, "the room menu did not open");
        PlayerMatchExtraMenu& menu = PlayerMatchExtraMenu_Get();
        for (int32_t i = 0; i < kRoomMenuRows && menu.cursor.top + menu.cursor.row != kRowLeave; ++i)
            game.Press("key S");
        game.Press("key J");
        if (!StepUntilPaced(game, NetCommonDlg_IsShown, 60)) return fail(14, "the leave question did not show");
        for (int32_t i = 0; i < 12; ++i) game.Step();
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return Visit().State() == kPmCreateMenu && !NetLobby_IsBusyCore(); }, 3000))
            return fail(15, "the room was not left for the create menu");
        if (!VisitMenuToMainMenu(game)) return fail(16, "the main menu did not come back");
    });
    return failure ? failure : status;
}

bool SearchListShows(int32_t rows) {
    const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
    return NetSubScreen_IsInState(kNetSubQuerySearchResults) && list.state == kPmResultInput && list.rowCount == rows;
}

// C's run: makes a room of nine, which B finds beside A's; once B has the
// list, leaves it for the search, which lists A's room, one of two; once B
// stands in it, picks it: the service turns the join away at once (before
// the room's own join would give up on its host's answer) and the message says
// the room is full; answered, the search menu is back, and searched again,
// the full room is not listed. Then back to the main menu. 0, or why it
// stopped.
int RunSecondJoiner(const fs::path& run, const fs::path& shots, uint16_t port) {
    const fs::path user = OnlineSteps_Player(run, "c", port, 3, kSecondOwner);
    int failure = 0;
    const auto fail = [&](int code, const std::string& what) {
        std::fprintf(stderr, "player c: %s (top %d, visit %d)\n", what.c_str(), g_NetMenuTop.state, Visit().State());
        failure = code;
    };
    // A mark of B's, or B's end.
    const auto awaitB = [&](GameRun& game, const char* mark) {
        return StepUntilPaced(game, [&] { return fs::exists(run / mark) || fs::exists(run / "b-left"); }, 60000) &&
               fs::exists(run / mark);
    };
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        if (!MainMenuToPlayerMatch(game, true, 0)) return fail(10, "the create menu did not open");
        if (!CreateRoom(game, 0)) return fail(11, "the room screen did not show");
        OnlineSteps_Mark(run / "c-in-room");
        if (!awaitB(game, "b-listed")) return fail(12, "B never listed the rooms");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        if (const std::string left = OnlineSteps_PmLeaveTheRoomForTheTopMenu(game, true); !left.empty())
            return fail(13, left);
        if (!OnlineSteps_OpenPlayerMatchMenu(game, false)) return fail(14, "the search menu did not open");
        game.Press("key J");
        if (!StepUntilPaced(game, [] { return SearchListShows(1); }, 1500)) return fail(15, "A's room is not listed");
        if (std::string(g_NetRoomRowTable.rows[0].name) != kFirstOwner || g_NetRoomRowTable.rows[0].capacity != 2)
            return fail(16, std::string("the room listed is ") + g_NetRoomRowTable.rows[0].name);
        OnlineSteps_Mark(run / "c-listed");
        if (!awaitB(game, "b-in-room")) return fail(17, "B never entered A's room");
        // Picked now, A's room is full.
        game.Press("key J");
        const auto told = [] { return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kRoomFullRow; };
        if (!StepUntilPaced(game, told, kJoinAnswerFrames))
            return fail(18, "no word that the room is full: message " + std::to_string(NetCommonDlg_CurrentRow()));
        if (Visit().LeaveReason() != 8) return fail(19, "left for reason " + std::to_string(Visit().LeaveReason()));
        for (int32_t i = 0; i < 30; ++i) game.Step();
        ShootKept(game, shots, "host-room-full.png");
        game.Press("key J");
        const auto searchMenu = [] { return Visit().State() == kPmSearchMenu && !NetLobby_IsBusyCore(); };
        if (!StepUntilPaced(game, searchMenu, 1200)) return fail(20, "the search menu did not come back");
        for (int32_t i = 0; i < 30; ++i) game.Step();
        // The full room is no longer listed: nothing is found.
        game.Press("key J");
        if (!StepUntilPaced(game, [] {
                return Visit().State() == kPmRoomList && Visit().RoomList().State() == kPmListNoRoom &&
                       NetCommonDlg_IsShown();
            }, 1500))
            return fail(21, "the full room is still listed");
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        if (!StepUntilPaced(game, searchMenu, 600)) return fail(22, "the search menu did not come back");
        OnlineSteps_Mark(run / "c-done");
        if (!VisitMenuToMainMenu(game)) return fail(23, "the main menu did not come back");
    });
    return failure ? failure : status;
}

TEST(SubScreenHostRooms, TwoPlayersMakeRoomsAThirdFindsBothJoinsOneAndAllGoBackToTheMainMenu) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "rooms-postgres";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    const auto port = [&](bool first) -> uint16_t {
        return services.empty() ? 0 : uint16_t((first ? services.front() : services.back())->Port());
    };
    pid_t second = -1;
    const pid_t first = ForkPlayerBesideServices(
        [&](uint16_t service) { return service ? RunRoomOwner(run, service) : 2; },
        [&]() -> uint16_t {
            second = ForkPlayerBesideServices(
                [&](uint16_t service) { return service ? RunSecondJoiner(run, shots, service) : 2; },
                [&]() -> uint16_t {
                    services = RunLobbyServices_Start(true, run, &cluster, &error, &missing);
                    return port(false);
                });
            return port(true);
        });
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    if (services.empty()) {
        for (const pid_t owner : {first, second}) waitpid(owner, nullptr, 0);
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }

    const fs::path user = OnlineSteps_Player(run, "b", port(false), 2, "Searcher");
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(MainMenuToPlayerMatch(game, false, 0)) << "top " << g_NetMenuTop.state;
        ASSERT_TRUE(StepUntilPaced(game, [&] {
            return fs::exists(run / "a-in-room") && fs::exists(run / "c-in-room");
        }, 60000)) << "the owners never reached their rooms";
        for (int32_t i = 0; i < 20; ++i) game.Step();
        // The search finds both rooms, each with its owner in it and its
        // own size.
        game.Press("key J");
        const CPlayerMatchSearchResultProcess& list = g_NetSubScreenHost.playerMatch.results;
        ASSERT_TRUE(StepUntilPaced(game, [] { return SearchListShows(2); }, 1500))
            << "visit " << Visit().State() << " rows " << list.rowCount;
        int32_t firstRow = -1;
        for (int32_t row = 0; row < g_NetRoomRowTable.count; ++row) {
            const NetRoomSearchRow& found = g_NetRoomRowTable.rows[row];
            EXPECT_EQ(found.members, 1) << row;
            const bool first = std::string(found.name) == kFirstOwner;
            if (first) firstRow = row;
            EXPECT_EQ(found.capacity, first ? 2 : 9) << found.name;
        }
        ASSERT_GE(firstRow, 0) << "A's room is not among those found";
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "host-search-results.png");
        OnlineSteps_Mark(run / "b-listed");
        // Once C has listed A's room, A's room joined: A and B stand in it,
        // and it has no line open for a third.
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "c-listed"); }, 60000))
            << "C never listed A's room";
        while (list.cursor < firstRow) game.Press("key S");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, RoomScreenShown, 1500)) << "visit " << Visit().State();
        ASSERT_TRUE(StepUntilPaced(game, [] { return MembersShown() == 2; }, 3000)) << MembersShown();
        const NetRoomView view = NetRoomViewFeed_FromLobby(*NetLobby_Default());
        EXPECT_STREQ(view.title.name, kFirstOwner);
        for (size_t line = 2; line < view.lines.size(); ++line)
            EXPECT_EQ(view.lines[line].kind, kRoomLineBeyondLimit) << "line " << line;
        OnlineSteps_Mark(run / "b-in-room");
        for (int32_t i = 0; i < 240; ++i) game.Step();
        ShootKept(game, shots, "host-room-two.png");
        // C is told the room is full meanwhile.
        ASSERT_TRUE(StepUntilPaced(game, [&] { return fs::exists(run / "c-done"); }, 60000))
            << "C never finished with A's full room";
        // Left by cancel and yes, back to the search menu, then out.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [] {
            return NetCommonDlg_IsShown() && NetCommonDlg_CurrentRow() == kPmRowLeaveAskGuest;
        }, 300)) << NetCommonDlg_CurrentRow();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return Visit().State() == kPmSearchMenu; }, 1200))
            << "visit " << Visit().State();
        OnlineSteps_Mark(run / "b-left");
        ASSERT_TRUE(VisitMenuToMainMenu(game))
            << "top " << g_NetMenuTop.state << " visit " << Visit().State() << " scene " << g_SceneState.scene;
    });
    EXPECT_EQ(status, 0);
    OnlineSteps_Mark(run / "b-left");
    for (const pid_t owner : {first, second}) {
        int ownerStatus = 0;
        ASSERT_EQ(waitpid(owner, &ownerStatus, 0), owner);
        ASSERT_TRUE(WIFEXITED(ownerStatus));
        EXPECT_EQ(WEXITSTATUS(ownerStatus), 0) << "A's or C's run (its reason is in the log above)";
    }
}

}  // namespace
