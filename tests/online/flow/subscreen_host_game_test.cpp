// The online menus' screens through the sub-screen host in the running game,
// as a person reaches them: the main menu's "Online", the sign-in, the top
// menu; the ranking and the replay board and back; then "Replays": the
// player's own replays inside the online menus, one chosen, its playback to
// its end and back in the online menus; the list again, backed out of; and
// the list once more when the lobby service stops: the player is told the
// connection is lost, the list is let go as if backed out and the player
// comes back to the main menu. On SQLite, and on PostgreSQL through two
// service processes, the player signed in to the second (that run leaves
// the playback, which never asks the service, to the first).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/disk_file.h"
#include "files/disk_path.h"
#include "lobby_service/lobby_server.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "online/flow/top_machine.h"
#include "online/res/subscreen/subscreen_host.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/root_menu_process.h"
#include "pg_cluster.h"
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

struct HostRun {
    bool postgres = false;
    const char* name = "";
};
class SubScreenHostGame : public testing::TestWithParam<HostRun> {};

TEST_P(SubScreenHostGame, TheTopMenusScreensRunThroughTheHostAndTheListGoesWhenTheServiceStops) {
    const bool postgres = GetParam().postgres;
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / GetParam().name;
    fs::create_directories(shots);
    const fs::path user = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    const std::string storage =
        PgCluster_TestStorage(postgres, (user / "lobby.db").string(), &cluster, &error, &missing);
    if (storage.empty() && missing) GTEST_SKIP() << "skipped: " << error;
    ASSERT_FALSE(storage.empty()) << error;
    std::vector<std::unique_ptr<LobbyServer>> services;
    for (int i = 0; i < (postgres ? 2 : 1); ++i) {
        services.push_back(std::make_unique<LobbyServer>());
        ASSERT_TRUE(services.back()->Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) << error;
    }
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(services.back()->Port())).c_str(), 1);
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
        const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
        const auto inTopMenu = [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; };
        const auto toOnline = [&] {
            for (int32_t i = 0; i < 20; ++i) {
                const MainMenuTable* table = MainMenu_LoadedTable();
                if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
                game.Press("key S");
            }
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 4000)) << "state " << g_NetMenuTop.state;
            for (int32_t i = 0; i < 20; ++i) game.Step();
            EXPECT_EQ(g_NetSubScreenHost.mode, 1) << "the host has begun";
        };
        const auto toRow = [&](int32_t row) {
            while (window.mainCursor.row < row) game.Press("key S");
            while (window.mainCursor.row > row) game.Press("key W");
            ASSERT_EQ(window.mainCursor.row, row);
        };
        toOnline();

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

        if (!postgres) {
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
            // menu.
            ASSERT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneOnlineMenu; }, 20000))
                << "scene " << g_SceneState.scene;
            ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 4000)) << "state " << g_NetMenuTop.state;
            for (int32_t i = 0; i < 20; ++i) game.Step();

            // The list again, where the playback left it.
            toRow(kReplaysRow);
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, ListTakesInput, 900)) << "state " << g_NetMenuTop.state;
            EXPECT_EQ(g_ReplayListPlace.cursor, 1) << "the list stands where the playback left it";
        }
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
        for (std::unique_ptr<LobbyServer>& service : services) service->Stop();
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
}

INSTANTIATE_TEST_SUITE_P(Backends, SubScreenHostGame,
                         ::testing::Values(HostRun{false, "sqlite"}, HostRun{true, "postgres"}),
                         [](const ::testing::TestParamInfo<HostRun>& info) {
                             return info.param.postgres ? "Postgres" : "Sqlite";
                         });

}  // namespace
