// A player's statistics in the board view of the running game, as a person
// reaches them: the top menu's board button opens the player's own data
// (their record as the sign-in downloads it, with battles and casual
// matches of both sample fighters);
// the battle activity page shows the sheet, down scrolls it and the two jump
// buttons reach its bottom and top; the fighters page lists both fighters,
// and a counters page the fighters it counts;
// the same button closes it onto the top menu. Then the ranking: the first
// row's player shows their own sheet, and the second row's player, whose
// record holds no battle, the no-data message.
//
// The run is on PostgreSQL (skipped where it is not installed), so that the
// board road of the running game meets that back-end too: the ranking
// board's run, which walks the same boards further, is on SQLite, and the
// lobby service's own tests send each board request to both.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lobby_service/board_storage.h"
#include "lobby_service/lobby_server.h"
#include "lobby_service/lobby_storage.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_battle_log.h"
#include "net/net_record_codec.h"
#include "net/postmatch/board_details.h"
#include "net/postmatch/score_uploads.h"
#include "net/stats/local_store.h"
#include "net/stats/np_score.h"
#include "net/stats/title_cloud.h"
#include "online/flow/top_machine.h"
#include "online/res/board_view/board_record.h"
#include "online/res/board_view/board_view.h"
#include "online/res/board_view/own_data.h"
#include "online/res/board_view/player_data_view.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/root_menu_process.h"
#include "menu/main_menu.h"
#include "pg_cluster.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"

namespace fs = std::filesystem;

namespace {

// Users 2 and 3 hold ranks 1 and 2 of the overall points board; the player
// (user 1) rank 3.
constexpr int32_t kSheetUser = 2, kEmptyUser = 3;
constexpr int32_t kRankingRow = 4;
constexpr int32_t kActivityTab = kNetBoardTabActivity;
// The cloud data slot of one's online record.
constexpr int32_t kOwnRecordSlot = 1;

uint64_t UserOf(int32_t n) { return kLobbyUserIdBase | uint64_t(n); }

void ShareRecord(BoardStorage& boards, int32_t user, const std::vector<uint8_t>& image) {
    uint64_t records = 0, file = 0;
    bool changed = false;
    ASSERT_EQ(boards.Find("data_slot_01", &records), LobbyStatus::Ok);
    ASSERT_EQ(boards.Upload(records, UserOf(user), BoardUploadMethod::ForceUpdate, 1796083200, 0, {}, &changed),
              LobbyStatus::Ok);
    ASSERT_EQ(boards.Share(UserOf(user), NpScore_AttachedFileName(kNpDataSlotBoard + 1), 0,
                           std::string(image.begin(), image.end()), &file),
              LobbyStatus::Ok);
    ASSERT_EQ(boards.Attach(records, UserOf(user), file), LobbyStatus::Ok);
}

void Seed(const std::string& storage) {
    std::string error;
    std::unique_ptr<LobbyStorage> lobby = LobbyStorage_Open(storage, &error);
    ASSERT_TRUE(lobby) << error;
    for (int32_t n : {kSheetUser, kEmptyUser}) {
        LobbyUserRecord user;
        user.id = UserOf(n);
        user.name = "Fighter " + std::to_string(n);
        ASSERT_EQ(lobby->SignIn(user, "seeded"), LobbyStatus::Ok);
    }
    std::unique_ptr<BoardStorage> boards = BoardStorage_Open(storage, &error);
    ASSERT_TRUE(boards) << error;
    uint64_t points = 0;
    ASSERT_EQ(boards->Find("board027", &points), LobbyStatus::Ok);
    bool changed = false;
    for (int32_t rank = 1; rank <= 3; ++rank) {
        const int32_t n = rank == 3 ? 1 : rank + 1;
        RankingDetails d;
        d.origin = kNetMatchDetailsOrigin;
        d.name = "Fighter " + std::to_string(n);
        ASSERT_EQ(boards->Upload(points, UserOf(n), BoardUploadMethod::ForceUpdate, 5000 - 1000 * rank, 0,
                                 BoardDetails_Words(RankingDetails_Write(0, d)), &changed),
                  LobbyStatus::Ok);
    }
    ShareRecord(*boards, kSheetUser, OnlineSteps_RecordImage("Fighter 2", 7));
    ShareRecord(*boards, kEmptyUser, OnlineSteps_RecordImage("Fighter 3", 0));
}

// The player's own record in their store's cloud, which the sign-in
// downloads.
void SaveOwnRecord(const fs::path& user) {
    fs::create_directories(user / "store");
    std::string error;
    std::unique_ptr<LocalStore> store = LocalStore::Open((user / "store" / "user1.db").string(), &error);
    ASSERT_TRUE(store) << error;
    std::vector<uint8_t> image = OnlineSteps_RecordImage("Online Tester", 14);
    // Casual matches of both fighters, for the first counters page.
    NetOnlineData record;
    std::string problem;
    ASSERT_TRUE(NetOnlineData_SaveRead(record, image.data(), image.size(), &problem)) << problem;
    record.stats.casual[0] = 3;
    record.stats.casual[1] = 5;
    record.stats.casual[kNetSlotAll] = 8;
    NetOnlineData_SaveWrite(record, image.data());
    ASSERT_TRUE(store->FileWrite(TitleCloud_DataName(kOwnRecordSlot), image.data(), image.size()));
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

void Hold(GameRun& game, const std::string& key, int32_t frames) {
    game.Input("1 key " + key + "\n" + std::to_string(frames + 1) + " key -\n");
    for (int32_t i = 0; i < frames + 2; ++i) game.Step();
}

// Right until the view shows the tab.
void ToTab(GameRun& game, const NetPlayerDataView& data, int32_t tab) {
    for (int32_t i = 0; i < 8 && data.Tab() != tab; ++i) game.Press("key D");
    ASSERT_EQ(data.Tab(), tab);
    for (int32_t i = 0; i < 10; ++i) game.Step();
}

TEST(ProfilePagesGame, OwnDataFromTheBoardButtonThenAnotherPlayersSheetFromTheRanking) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path user = KeptScreenshots_Start(shots).parent_path();
    PgCluster cluster;
    std::string error;
    bool missing = false;
    if (!cluster.Start(&error, &missing)) {
        if (missing) GTEST_SKIP() << "skipped: " << error;
        FAIL() << error;
    }
    const std::string storage = cluster.Connection();
    Seed(storage);
    SaveOwnRecord(user);
    LobbyServer server;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) << error;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", "Online Tester", 1);
    // The sheet's dates show in local time: the run's zone is UTC.
    setenv("TZ", "UTC", 1);
    tzset();

    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(ChooseOnlineInMainMenu(game));
        const NetRootMenuController& controller = NetMenuTop_RootMenu().controller;
        const auto inTopMenu = [&] {
            return g_NetMenuTop.state == kNetTopRootMenu && controller.state == kNetRootCtrlMenu &&
                   controller.window.state == kNetWinMain;
        };
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 4000)) << "state " << g_NetMenuTop.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();

        // The board button: the player's own data, the profile first.
        const NetPlayerDataView& own = NetOwnData_View();
        game.Press("key U");
        ASSERT_TRUE(own.Running()) << "the board button opens one's own data";
        ASSERT_TRUE(StepUntilPaced(game, [&] { return own.ViewState() == kNetBoardViewTabs; }, 600))
            << "view " << own.ViewState() << " record " << own.RecordStatus();
        EXPECT_EQ(own.Tab(), kNetBoardTabProfile);

        // The fighters page: both sample fighters, the totals row after them.
        ToTab(game, own, kNetBoardTabFighters);
        const NetBoardView& ownView = own.BoardView();
        ASSERT_EQ(ownView.lists.charas.count, 2);
        EXPECT_EQ(ownView.rows[0].Count(), 2);
        EXPECT_EQ(ownView.rows[0].CharaAt(0), 1) << "the second fighter first: more points";
        ShootKept(game, shots, "profile_characters.png");

        // A counters page: the player's count under the title, the name list's
        // caption and count heading over the fighters it counts.
        ToTab(game, own, kNetBoardTabCountersD);
        ASSERT_EQ(ownView.lists.countersD.count, 2);
        EXPECT_EQ(ownView.rows[2].Count(), 2);
        EXPECT_EQ(ownView.rows[2].CharaAt(0), 1) << "the second fighter's 5 casual matches first";
        ShootKept(game, shots, "profile_counters.png");

        // The battle activity page, scrolled down, to the bottom and back up.
        ToTab(game, own, kActivityTab);
        EXPECT_FALSE(ownView.activity.HasNoData());
        EXPECT_EQ(ownView.helpScroll, 10);
        ShootKept(game, shots, "profile_activity.png");
        EXPECT_TRUE(ownView.activity.Painted());
        Hold(game, "S", 10);
        EXPECT_EQ(ownView.helpScroll, 10 - 8 * 10) << "8 pixels a frame while held";
        game.Press("key =");
        EXPECT_EQ(ownView.helpScroll, -760);
        for (int32_t i = 0; i < 4; ++i) game.Step();
        ShootKept(game, shots, "profile_activity_bottom.png");
        EXPECT_EQ(ownView.activity.Scroll(), -760);
        game.Press("key L");
        EXPECT_EQ(ownView.helpScroll, 10);

        // The board button again: the top menu takes input again.
        game.Press("key U");
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 300)) << "controller " << controller.state;
        EXPECT_FALSE(own.Running());
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "profile_back_to_top_menu.png");

        // The ranking's first row: that player's sheet.
        for (int32_t row = 0; row < kRankingRow; ++row) game.Press("key S");
        game.Press("key J");
        NetRankingBoard& board = g_NetRankingBoard;
        const auto listReady = [&] {
            return g_NetMenuTop.state == kNetTopRankingBoard && board.state == kNetBoardList &&
                   board.display.rowFill == kNetFillReady;
        };
        ASSERT_TRUE(StepUntilPaced(game, listReady, 1200)) << "board " << board.state;
        for (int32_t i = 0; i < 40; ++i) game.Step();
        const NetPlayerDataView& data = board.playerData;
        const auto openRow = [&] {
            game.Press("key J");
            ASSERT_EQ(board.state, kNetBoardPlayerData);
            ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ViewState() == kNetBoardViewTabs; }, 900))
                << "view " << data.ViewState() << " record " << data.RecordStatus();
            ToTab(game, data, kActivityTab);
        };
        openRow();
        EXPECT_EQ(data.RecordStatus(), kBoardRecordReady);
        EXPECT_FALSE(data.BoardView().activity.HasNoData());
        EXPECT_EQ(data.BoardView().lists.charas.count, 2);
        ShootKept(game, shots, "profile_other_activity.png");
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, listReady, 600));

        // The second row's player keeps a record without a battle.
        game.Press("key S");
        for (int32_t i = 0; i < 10; ++i) game.Step();
        openRow();
        EXPECT_TRUE(data.BoardView().activity.HasNoData());
        ShootKept(game, shots, "profile_no_data.png");
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, listReady, 600));

        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 1200)) << "state " << g_NetMenuTop.state;
        for (int32_t row = kRankingRow; row < kNetWinRows - 1; ++row) game.Press("key S");
        game.Press("key J");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 1200)) << "state " << g_NetMenuTop.state;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
