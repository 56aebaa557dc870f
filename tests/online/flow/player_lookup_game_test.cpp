// Looking up another player in the running game, two game processes and
// the lobby service: A ("Alpha") signs in with battles of both sample
// fighters in their record, and the top menu sends it to the service as it
// does on every sign-in; A holds the ranking's first place and one of A's
// matches waits on the replay board; A then leaves for the main menu. Then
// B ("Bravo") opens A's record from the ranking: the view waits on its
// loading text, then shows A's profile (board-view-remote.png), and B steps
// right through all six tabs; on the battle activity sheet the sub button
// opens the battle filter, which B sets by keys to the first fighter, and
// the sheet counts that fighter's battles only. Closed with back, the board
// again. From the replay board B opens A's replay, asks for it, its
// information window names A as the uploader, its save row keeps it among
// B's own replays (the window shows again), and B's replay list holds it;
// B backs out to the main menu. On PostgreSQL (skipped where it is not
// installed) with each player on a service process of their own, so that
// what A's sign-in sent through one service is what B reads through the
// other; the ranking board's run walks the boards on SQLite.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/records/chara_table.h"
#include "files/byte_order.h"
#include "lobby_service/board_storage.h"
#include "lobby_service/lobby_server.h"
#include "net/dialog/net_common_dialog.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_battle_log.h"
#include "net/net_record_codec.h"
#include "net/postmatch/board_details.h"
#include "net/postmatch/score_uploads.h"
#include "net/stats/local_store.h"
#include "net/stats/np_score.h"
#include "net/stats/title_cloud.h"
#include "online/dialogs/filter_panel.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/player_data_view.h"
#include "online/rooms/ranking_board.h"
#include "pg_cluster.h"
#include "replay/list/replay_info_dialog.h"
#include "replay/list/replay_list_scene.h"
#include "replay/replay_save_flow.h"
#include "replay/replay_slots.h"
#include "online_game_steps.h"
#include "uploaded_replay_samples.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kAlpha = 1, kBravo = 2;
// The top menu's rows: the ranking, the player's replays, the replay board.
constexpr int32_t kRankingRow = 4, kReplaysRow = 5, kReplayBoardRow = 6;
// Alpha's record: 14 battles, the first fighter's on every other one.
constexpr int32_t kBattles = 14;
// Alpha's replay on the board, uploaded on 2026-12-01 00:00:00 UTC.
constexpr int64_t kUploaded = 1796083200;

uint64_t UserOf(int32_t n) { return kLobbyUserIdBase | uint64_t(n); }

// Alpha's record in their store's cloud, which their sign-in downloads.
void SaveAlphasRecord(const fs::path& user) {
    fs::create_directories(user / "store");
    std::string error;
    std::unique_ptr<LocalStore> store = LocalStore::Open((user / "store" / "user1.db").string(), &error);
    ASSERT_TRUE(store) << error;
    const std::vector<uint8_t> image = OnlineSteps_RecordImage("Alpha", kBattles);
    ASSERT_TRUE(store->FileWrite(TitleCloud_DataName(1), image.data(), image.size()));
}

// Alpha's first place on the overall points board (board 27), and one of
// Alpha's matches on the replay board (board 210), its replay attached as an
// upload carries it, Alpha its uploader and first side.
void SeedAlphasBoards(const std::string& storage) {
    std::string error;
    std::unique_ptr<BoardStorage> boards = BoardStorage_Open(storage, &error);
    ASSERT_TRUE(boards) << error;
    uint64_t points = 0;
    ASSERT_EQ(boards->Find("board027", &points), LobbyStatus::Ok);
    RankingDetails place;
    place.origin = kNetMatchDetailsOrigin;
    place.name = "Alpha";
    bool placed = false;
    ASSERT_EQ(boards->Upload(points, UserOf(kAlpha), BoardUploadMethod::ForceUpdate, 5000, 0,
                             BoardDetails_Words(RankingDetails_Write(0, place)), &placed),
              LobbyStatus::Ok);
    uint64_t replays = 0;
    ASSERT_EQ(boards->Find("board210", &replays), LobbyStatus::Ok);
    ReplayDetails d;
    d.players[0].account = UserOf(kAlpha);
    d.players[1].account = UserOf(kBravo + 1);
    d.players[0].valueU = 1;
    bool changed = false;
    ASSERT_EQ(boards->Upload(replays, UserOf(kAlpha), BoardUploadMethod::ForceUpdate, int32_t(uint32_t(kUploaded)),
                             int32_t(kUploaded >> 32), BoardDetails_Words(ReplayDetails_Write(d)), &changed),
              LobbyStatus::Ok);
    std::vector<uint8_t> upload = UploadedReplaySample_Make(5, UploadedSampleDamage::kNone);
    // The uploaded header is big-endian: the uploader at 264, the first
    // side's account at the start of its block (310).
    Be_WriteU64(upload.data() + 264, UserOf(kAlpha));
    Be_WriteU64(upload.data() + 310, UserOf(kAlpha));
    uint64_t file = 0;
    ASSERT_EQ(boards->Share(UserOf(kAlpha), NpScore_AttachedFileName(210), 0, std::string(upload.begin(), upload.end()),
                            &file),
              LobbyStatus::Ok);
    ASSERT_EQ(boards->Attach(replays, UserOf(kAlpha), file), LobbyStatus::Ok);
}

// Alpha: signs in, the top menu sends the record, then leaves the online
// menus for the main menu.
int RunAlpha(const fs::path& run, uint16_t port) {
    const fs::path user = OnlineSteps_Player(run, "alpha", port, kAlpha, "Alpha");
    SaveAlphasRecord(user);
    if (::testing::Test::HasFatalFailure()) return 3;
    return GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(WalkToOnlineTopMenu(game)) << "top " << g_NetMenuTop.state;
        // The record's upload ends before the menu takes input.
        const NetRootMenuController& controller = NetMenuTop_RootMenu().controller;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return controller.state == kNetRootCtrlMenu; }, 1200))
            << "controller " << controller.state;
        ASSERT_FALSE(g_NetRootMenuUploadPending);
        ASSERT_TRUE(OnlineSteps_TopMenuToMainMenu(game)) << "top " << g_NetMenuTop.state << " scene "
                                                         << g_SceneState.scene;
    });
}

// The board's list with its rows in and no window of rows on its way.
bool BoardShowsList(int32_t topState) {
    const NetRankingBoard& board = g_NetRankingBoard;
    return g_NetMenuTop.state == topState && board.state == kNetBoardList && board.display.rowFill == kNetFillReady &&
           std::none_of(board.slotState.begin(), board.slotState.end(), [](int32_t s) { return s == 1; });
}

// From the top menu: down or up to the row, decided, until the board lists.
void OpenBoard(GameRun& game, int32_t row, int32_t topState) {
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row < row) game.Press("key S");
    while (window.mainCursor.row > row) game.Press("key W");
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList(topState); }, 1800)) << "top " << g_NetMenuTop.state;
    for (int32_t i = 0; i < 20; ++i) game.Step();
}

// The board's row under the cursor decided: its player's data, its tabs.
// While the record is on its way the opened window shows the loading text
// (the record's loading status), and nothing but the opening, the wait and
// the card's load comes before the tabs.
void OpenPlayerData(GameRun& game) {
    game.Input("1 key J\n3 key\n");
    ASSERT_TRUE(game.StepUntil([] { return g_NetRankingBoard.state == kNetBoardPlayerData; }, 3));
    const NetPlayerDataView& data = g_NetRankingBoard.playerData;
    bool loadingShown = false;
    int32_t strayState = -1;
    ASSERT_TRUE(StepUntilPaced(game, [&] {
        const int32_t state = data.ViewState();
        if (state == kNetBoardViewWaiting && data.RecordStatus() == kBoardRecordNoData) loadingShown = true;
        if (state != kNetBoardViewOpening && state != kNetBoardViewWaiting && state != kNetBoardViewCardWait &&
            state != kNetBoardViewTabs)
            strayState = state;
        return state == kNetBoardViewTabs;
    }, 900)) << "view " << data.ViewState() << " record " << data.RecordStatus();
    EXPECT_TRUE(loadingShown) << "the window waited on the loading text";
    EXPECT_EQ(strayState, -1) << "a message page came before the data";
    EXPECT_EQ(data.RecordStatus(), kBoardRecordReady);
    EXPECT_EQ(data.Tab(), kNetBoardTabProfile) << "the data opens on the profile";
}

// Closed with back: the data, the board, then the top menu again.
void BackToTopMenu(GameRun& game) {
    game.Press("key K");
    ASSERT_TRUE(StepUntilPaced(game, [] { return g_NetRankingBoard.state == kNetBoardList; }, 300));
    game.Press("key K");
    ASSERT_TRUE(StepUntilPaced(game, OnlineSteps_InTopMenu, 1200)) << "top " << g_NetMenuTop.state;
}

bool ListTakesInput() {
    const ReplayListScene* list = ReplayList_Current();
    return g_NetMenuTop.state == kNetTopReplayList && list && list->state == kRepListInput && list->listShown;
}

// The fighters of a log's battles, newest first.
std::vector<uint16_t> Fighters(const NetBattleLog& log) {
    std::vector<uint16_t> out;
    for (int32_t e = 0; e < kNetLogEntries && log.rows[0].values[e] != 0; ++e)
        out.push_back(log.rows[kNetLogRowChara].values[e]);
    return out;
}

// Bravo: Alpha's record from the ranking and its filter; Alpha's replay
// from the replay board, saved and found in the replay list.
void PlayBravo(GameRun& game, const fs::path& shots) {
    g_FrameLoop.skipAlways = kSkipDrawAndPace;
    ASSERT_TRUE(WalkToOnlineTopMenu(game)) << "top " << g_NetMenuTop.state;
    ASSERT_TRUE(ReplaySaveData_Available()) << "the start-up check made the replay file";
    NetRankingBoard& board = g_NetRankingBoard;
    OpenBoard(game, kRankingRow, kNetTopRankingBoard);
    ASSERT_GE(board.tables.count, 1);
    ASSERT_EQ(board.tables.rows[0].ranking.rank, 1);

    // Alpha's place: the record as Alpha's sign-in sent it.
    const NetPlayerDataView& data = board.playerData;
    OpenPlayerData(game);
    const NetBoardView& view = data.BoardView();
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootKept(game, shots, "board-view-remote.png");
    // Right through the tabs, each shown in turn: the fighters played lists
    // both of Alpha's fighters.
    for (int32_t tab = kNetBoardTabFighters; tab <= kNetBoardTabActivity; ++tab) {
        game.Press("key D");
        ASSERT_EQ(data.Tab(), tab);
        ASSERT_EQ(data.ViewState(), kNetBoardViewTabs) << "tab " << tab;
    }
    std::vector<int32_t> fighters;
    for (int32_t i = 0; i < view.lists.charas.count; ++i) fighters.push_back(view.lists.charas.entries[size_t(i)].index1);
    EXPECT_NE(std::find(fighters.begin(), fighters.end(), 0), fighters.end());
    EXPECT_NE(std::find(fighters.begin(), fighters.end(), 1), fighters.end());
    ASSERT_FALSE(view.activity.HasNoData()) << "Alpha's battles came with the record";
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "lookup_activity.png");

    // The sub button: the filter; down to the fighter row, right to the
    // first fighter offered, decided.
    game.Press("key Return");
    ASSERT_TRUE(data.FilterOpen());
    const NetFilterPanel& panel = data.FilterPanel();
    ASSERT_TRUE(StepUntilPaced(game, [&] { return panel.state == kNetFilterInput; }, 60));
    ASSERT_FALSE(panel.Characters().empty());
    const int32_t first = panel.Characters().front();
    ASSERT_TRUE(first == 0 || first == 1) << first;
    game.Press("key S");
    game.Press("key S");
    ASSERT_EQ(panel.CurrentRow(), kNetFilterCharaRow);
    game.Press("key D");
    ASSERT_EQ(panel.Choice(kNetFilterCharaRow), 1);
    EXPECT_EQ(panel.ChoiceColour(kNetFilterCharaRow), kNetFilterChangedColour);
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "lookup_filter.png");
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return !data.FilterOpen(); }, 60));
    EXPECT_EQ(data.Filter().charaOn, 1);
    EXPECT_EQ(data.Filter().chara, first);
    EXPECT_EQ(Fighters(data.Matches()), std::vector<uint16_t>(kBattles / 2, uint16_t(first)))
        << "the sheet counts the chosen fighter's battles only";
    EXPECT_EQ(data.ViewState(), kNetBoardViewTabs);
    for (int32_t i = 0; i < 10; ++i) game.Step();
    ShootKept(game, shots, "lookup_activity_filtered.png");

    BackToTopMenu(game);

    // Alpha's replay on the replay board: asked for, downloaded, its window
    // naming Alpha.
    OpenBoard(game, kReplayBoardRow, kNetTopReplayBoard);
    ASSERT_EQ(board.tables.count, 1);
    OpenPlayerData(game);
    game.Press("key I");
    ASSERT_EQ(data.ReplayStep(), kNetDataReplayAsk);
    ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return data.InfoState() == kReplayInfoInput; }, 900))
        << "replay step " << data.ReplayStep() << " look-up " << data.LookupState();
    ASSERT_TRUE(StepUntilPaced(game, [&] { return data.InfoUploaderText().find("Alpha") != std::string::npos; }, 300))
        << data.InfoUploaderText();
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootKept(game, shots, "lookup_replay_info.png");

    // Its save row: the slot flow keeps it; the window shows again.
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ReplayStep() == kNetDataReplaySaving; }, 60));
    ASSERT_TRUE(StepUntilPaced(game, [&] { return data.InfoState() == kReplayInfoInput; }, 900))
        << "replay step " << data.ReplayStep() << " flow " << ReplaySaveFlow_State();
    const int32_t slot = ReplaySaveFlow_TakenSlot();
    ASSERT_GE(slot, 0);
    // Back, the data closed, the board, the top menu.
    game.Press("key K");
    ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ReplayStep() == kNetDataReplayNone; }, 120));
    BackToTopMenu(game);

    // The player's replays: Alpha's match among them, its version whole.
    const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
    while (window.mainCursor.row > kReplaysRow) game.Press("key W");
    game.Press("key J");
    ASSERT_TRUE(StepUntilPaced(game, ListTakesInput, 1800)) << "top " << g_NetMenuTop.state;
    const uint8_t* saved = ReplayList_Slots().Slot(slot);
    EXPECT_EQ(ReplaySlot_Version(saved), kReplaySlotVersion);
    EXPECT_EQ(saved[kSlotKindAt + 1], 1) << "marked as somebody else's upload";
    EXPECT_EQ(ReplaySlot_Account(saved, 0), UserOf(kAlpha));
    EXPECT_EQ(ReplaySlot_PlayerName(saved, 1), "Marrow");
    EXPECT_FALSE(ReplaySlots_HoldNewer(ReplayList_Slots()));
    for (int32_t i = 0; i < 20; ++i) game.Step();
    ShootKept(game, shots, "lookup_saved_in_list.png");

    // Out of the list and the online menus.
    game.Press("key K");
    ASSERT_TRUE(OnlineSteps_TopMenuToMainMenu(game)) << "top " << g_NetMenuTop.state << " scene " << g_SceneState.scene;
}

TEST(PlayerLookupGame, APlayerFiltersAnothersBattlesAndKeepsTheirDownloadedReplay) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR) / "postgres";
    fs::create_directories(shots);
    const fs::path run = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    bool missing = false;
    std::unique_ptr<PgCluster> cluster;
    std::vector<std::unique_ptr<LobbyServer>> services;
    std::string storage;
    const pid_t alpha = ForkPlayerBesideServices([&](uint16_t port) { return port ? RunAlpha(run, port) : 2; },
                                                 [&]() -> uint16_t {
        storage = PgCluster_TestStorage(true, (run / "lobby.db").string(), &cluster, &error, &missing);
        if (storage.empty()) return 0;
        SeedAlphasBoards(storage);
        for (int i = 0; i < 2; ++i) {
            services.push_back(std::make_unique<LobbyServer>());
            if (!services.back()->Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) return 0;
        }
        return uint16_t(services.front()->Port());
    });
    ASSERT_GE(alpha, 0);
    int alphaStatus = 0;
    ASSERT_EQ(waitpid(alpha, &alphaStatus, 0), alpha);
    if (services.empty() || services.back()->Port() == 0) {
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }
    ASSERT_TRUE(WIFEXITED(alphaStatus));
    ASSERT_EQ(WEXITSTATUS(alphaStatus), 0) << "Alpha's run (its reason is in the log above)";

    const fs::path user = OnlineSteps_Player(run, "bravo", uint16_t(services.back()->Port()), kBravo, "Bravo");
    // The replays' dates show in local time: the run's zone is UTC.
    setenv("TZ", "UTC", 1);
    tzset();
    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) { PlayBravo(game, shots); });
    EXPECT_EQ(status, 0);
}

}  // namespace
