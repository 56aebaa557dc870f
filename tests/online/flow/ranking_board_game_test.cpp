// The online ranking and the replay board in the running game, as a person
// reaches them: the main menu's "Online", the sign-in, the top menu's
// "Ranking" against a service whose boards were filled through the game's
// own details writers (250 entries on the overall points board, the player
// at rank 40), holding down, paging down past the fetched rows, the jump to
// the player's own rank, the next row's player data over the ranking (their
// online record shared as the game's record upload shares it) with a turn of
// its page and back to the same row, the next category, back to the top menu
// on the same row; then "Replay Board" with the uploaded replays and their
// dates: the newest row opens its uploader's data with the replay offered,
// which downloads, shows its information window and plays through the VS
// screen and the battle back onto the board on the same row; the next row's
// upload, whose body is no replay, shows the unusable-replay message and
// leaves the board as it was.
//
// The run is on SQLite: the board requests it makes (the ranges, the
// look-up of the own rank, the shared files) are each tested on SQLite and
// on PostgreSQL by the lobby service's own tests, and the board road on
// PostgreSQL is walked by the profile pages' run (profile_pages_game_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "files/byte_order.h"
#include "lobby_service/board_storage.h"
#include "net/lobby/lobby_wire.h"
#include "net/net_record_codec.h"
#include "net/stats/np_score.h"
#include "lobby_service/lobby_server.h"
#include "lobby_service/lobby_storage.h"
#include "menu/main_menu.h"
#include "menu/main_menu_targets.h"
#include "net/dialog/net_common_dialog.h"
#include "net/postmatch/board_details.h"
#include "net/postmatch/score_uploads.h"
#include "online/flow/top_machine.h"
#include "online/res/board_view/board_record.h"
#include "online/res/board_view/board_view.h"
#include "online/rooms/ranking_board.h"
#include "online/rooms/root_menu_process.h"
#include "online/rows/list_captions.h"
#include "online/screens/ranking/board_switchers.h"
#include "replay/list/replay_info_dialog.h"
#include "shell/frame_step.h"
#include "shell/scene_state.h"
#include "support/game_run.h"
#include "support/kept_screenshots.h"
#include "online_game_steps.h"
#include "uploaded_replay_samples.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kEntries = 250, kPlayerRank = 40;
// The player behind the own rank, whose data the run opens: rank 41 is user
// 41's.
constexpr int32_t kOpenedUser = kPlayerRank + 1;
// The top menu's rows that lead to the ranking (choice 10) and the replay
// board (choice 12).
constexpr int32_t kRankingRow = 4, kReplayRow = 6;
// 2026-12-01 00:00:00 UTC and the replays an hour apart.
constexpr int64_t kFirstUpload = 1796083200;
constexpr int32_t kReplays = 6;
// The newest replay was uploaded by the opened player with a whole replay;
// the one before it by user 6, with a body the replay reader refuses.
constexpr int32_t kGoodReplay = kReplays - 1, kBrokenReplay = kReplays - 2;

uint64_t UserOf(int32_t n) { return kLobbyUserIdBase | uint64_t(n); }

// Two texts alike but for the case of their letters.
bool SameWords(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y)); });
}

// A details block as the score service stores it: little-endian words.
std::vector<int32_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> padded(bytes);
    padded.resize((bytes.size() + 3) / 4 * 4, 0);
    std::vector<int32_t> words(padded.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) words[i] = Le_ReadI32(padded.data() + 4 * i);
    return words;
}

// The opened player's online record as the game saves it: a name and card,
// rank matches of both sample fighters (the second played more and scored
// more), two room matches and a casual one.
std::string OpenedPlayersRecord() {
    NetOnlineData record;
    std::snprintf(record.stats.header.name, sizeof record.stats.header.name, "Fighter %d", kOpenedUser);
    for (int32_t& part : record.stats.header.cardWords) part = 1;
    for (int32_t i = 0; i < 7; ++i) NetOnlineData_CountMatch(record, i < 2 ? 0 : 1, false, i % 2, false, i % 3 != 0);
    NetOnlineData_SetPoints(record, 0, 640);
    NetOnlineData_SetPoints(record, 1, 1380);
    NetOnlineData_CountRoom(record, 1, true);
    NetOnlineData_CountRoom(record, 1, false);
    NetOnlineData_CountCasual(record, 0);
    record.stats.rankLevel = 6;
    std::vector<uint8_t> image(kNetSaveImageBytes);
    NetOnlineData_SaveWrite(record, image.data());
    return std::string(image.begin(), image.end());
}

// Users 2-250 with their names; the player (user 1) signs in itself.
// Board 27: rank r held by user r + 1 before the player and r after it.
// Board 30: five players' wins of their matches. Board 210: the replays,
// their score and second word the upload time.
void Seed(const std::string& storage) {
    std::string error;
    std::unique_ptr<LobbyStorage> lobby = LobbyStorage_Open(storage, &error);
    ASSERT_TRUE(lobby) << error;
    for (int32_t n = 2; n <= kEntries; ++n) {
        LobbyUserRecord user;
        user.id = UserOf(n);
        user.name = "Fighter " + std::to_string(n);
        ASSERT_EQ(lobby->SignIn(user, "seeded"), LobbyStatus::Ok);
    }
    std::unique_ptr<BoardStorage> boards = BoardStorage_Open(storage, &error);
    ASSERT_TRUE(boards) << error;
    const auto find = [&](const std::string& name) {
        uint64_t id = 0;
        EXPECT_EQ(boards->Find(name, &id), LobbyStatus::Ok);
        return id;
    };
    const auto board = [&](int32_t number) {
        char name[16];
        std::snprintf(name, sizeof name, "board%03d", number);
        return find(name);
    };
    bool changed = false;
    const uint64_t points = board(27);
    for (int32_t r = 1; r <= kEntries; ++r) {
        const int32_t n = r == kPlayerRank ? 1 : r < kPlayerRank ? r + 1 : r;
        RankingDetails d;
        d.origin = kNetMatchDetailsOrigin;
        d.small1 = int16_t(r % 2);
        d.name = "Fighter " + std::to_string(n);
        ASSERT_EQ(boards->Upload(points, UserOf(n), BoardUploadMethod::ForceUpdate, 900000 - 1000 * r, 0,
                                 Words(RankingDetails_Write(0, d)), &changed),
                  LobbyStatus::Ok);
    }
    const uint64_t wins = board(30);
    for (int32_t n = 2; n <= 6; ++n) {
        RankingDetails d;
        d.small1 = int16_t(n % 2);
        d.valueB = 500000;
        ASSERT_EQ(boards->Upload(wins, UserOf(n), BoardUploadMethod::ForceUpdate, 500000 - 10000 * n, 0,
                                 Words(RankingDetails_Write(1, d)), &changed),
                  LobbyStatus::Ok);
    }
    // The opened player's record: an entry on the record's data board with
    // the record shared and attached, as the record upload leaves it.
    const uint64_t records = find("data_slot_01");
    const std::string image = OpenedPlayersRecord();
    uint64_t file = 0;
    ASSERT_EQ(boards->Upload(records, UserOf(kOpenedUser), BoardUploadMethod::ForceUpdate, int32_t(kFirstUpload), 0, {},
                             &changed),
              LobbyStatus::Ok);
    ASSERT_EQ(boards->Share(UserOf(kOpenedUser), NpScore_AttachedFileName(kNpDataSlotBoard + 1), 0, image, &file),
              LobbyStatus::Ok);
    ASSERT_EQ(boards->Attach(records, UserOf(kOpenedUser), file), LobbyStatus::Ok);
    const uint64_t replays = board(210);
    for (int32_t i = 0; i < kReplays; ++i) {
        ReplayDetails d;
        for (int side = 0; side < 2; ++side) {
            d.players[side].account = UserOf(2 + 2 * i + side);
            d.players[side].valueP = uint32_t((i + side) % 2);
        }
        d.players[i % 2].valueU = 1;
        const int64_t uploaded = kFirstUpload + 3600 * i;
        const uint64_t uploader = UserOf(i == kGoodReplay ? kOpenedUser : 2 + i);
        ASSERT_EQ(boards->Upload(replays, uploader, BoardUploadMethod::ForceUpdate, int32_t(uint32_t(uploaded)),
                                 int32_t(uploaded >> 32), Words(ReplayDetails_Write(d)), &changed),
                  LobbyStatus::Ok);
        if (i != kGoodReplay && i != kBrokenReplay) continue;
        // The replay as an upload carries it, shared and attached to the entry.
        const std::vector<uint8_t> upload = UploadedReplaySample_Make(
            5, i == kGoodReplay ? UploadedSampleDamage::kNone : UploadedSampleDamage::kBodyNotReplay);
        uint64_t replayFile = 0;
        ASSERT_EQ(boards->Share(uploader, NpScore_AttachedFileName(210), 0, std::string(upload.begin(), upload.end()),
                                &replayFile),
                  LobbyStatus::Ok);
        ASSERT_EQ(boards->Attach(replays, uploader, replayFile), LobbyStatus::Ok);
    }
}

bool InMainMenu() { return g_SceneState.scene == kSceneMainMenu && MainMenu_State() == kMainMenuInput; }

bool BoardShowsList() {
    return (g_NetMenuTop.state == kNetTopRankingBoard || g_NetMenuTop.state == kNetTopReplayBoard) &&
           g_NetRankingBoard.state == kNetBoardList;
}

// Holds `key` for `frames` frames, then lets go.
void Hold(GameRun& game, const std::string& key, int32_t frames) {
    game.Input("1 key " + key + "\n" + std::to_string(frames + 1) + " key -\n");
    for (int32_t i = 0; i < frames + 2; ++i) game.Step();
}

TEST(RankingBoardGame, APlayerBrowsesTheRankingAndTheReplayBoardFromTheTopMenu) {
    const fs::path shots = fs::path(TALVORIN_SCREENSHOT_DIR);
    fs::create_directories(shots);
    const fs::path user = KeptScreenshots_Start(shots).parent_path();
    std::string error;
    const std::string storage = (user / "lobby.db").string();
    Seed(storage);
    LobbyServer server;
    ASSERT_TRUE(server.Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) << error;
    setenv("TALVORIN_LOBBY_SERVICE", ("127.0.0.1:" + std::to_string(server.Port())).c_str(), 1);
    setenv("TALVORIN_USER_NUMBER", "1", 1);
    setenv("TALVORIN_PERSONA_NAME", "Online Tester", 1);
    // The replays' dates show in local time: the run's zone is UTC.
    setenv("TZ", "UTC", 1);
    tzset();

    const int status = GameRun::Play({{}, user, "", 7}, [&](GameRun& game) {
        g_FrameLoop.skipAlways = kSkipDrawAndPace;
        ASSERT_TRUE(game.WalkToMainMenu("key J"));
        for (int32_t i = 0; i < 20; ++i) {
            const MainMenuTable* table = MainMenu_LoadedTable();
            if (table && MainMenu_FindAction(*table, MainMenuCursorPos) == kMainMenuActionOnline) break;
            game.Press("key S");
        }
        ShootKept(game, shots, "main_menu_online.png");
        game.Press("key J");
        const NetSearchWindow& window = NetMenuTop_RootMenu().controller.window;
        const auto inTopMenu = [&] { return g_NetMenuTop.state == kNetTopRootMenu && window.state == kNetWinMain; };
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 4000)) << "state " << g_NetMenuTop.state;
        for (int32_t i = 0; i < 20; ++i) game.Step();

        // "Ranking": the overall points board from its top.
        for (int32_t row = 0; row < kRankingRow; ++row) game.Press("key S");
        ASSERT_EQ(window.mainCursor.row, kRankingRow);
        ShootKept(game, shots, "ranking_top_menu.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, BoardShowsList, 1200))
            << "state " << g_NetMenuTop.state << " board " << g_NetRankingBoard.state;
        NetRankingBoard& board = g_NetRankingBoard;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopRankingBoard);
        EXPECT_EQ(board.CurrentBoard(), 27);
        EXPECT_EQ(board.total, kEntries);
        // The rows fill and the player's own place under them.
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.rowFill == kNetFillReady &&
                                                      board.display.ownState == kNetOwnReady; }, 600));
        for (int32_t i = 0; i < 40; ++i) game.Step();
        EXPECT_EQ(board.tables.count, 10);
        EXPECT_EQ(board.tables.rows[0].ranking.rank, 1);
        EXPECT_EQ(board.tables.own.ranking.rank, kPlayerRank);
        EXPECT_TRUE(board.tables.own.ranking.marked);
        ShootKept(game, shots, "ranking_board.png");
        // The page's heading and its value column name the same points.
        EXPECT_TRUE(SameWords(NetSortSwitcher_SortName(0), NetListCaption_Text(kNetCaptionPage0Value)))
            << NetSortSwitcher_SortName(0) << " over " << NetListCaption_Text(kNetCaptionPage0Value);

        // Held down: the cursor moves on frames 1, 20, 24 and 28, and the
        // next window comes in behind the page.
        Hold(game, "S", 28);
        EXPECT_EQ(board.cursor, 4);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.rowFill == kNetFillReady; }, 600));
        // A page down leaves the fetched rows: every row stands in for its
        // entry until the rows around the cursor have come.
        game.Input("1 key =\n2 key -\n");
        game.Step();
        game.Step();
        EXPECT_EQ(board.cursor, 104);
        EXPECT_EQ(board.display.rowFill, kNetFillUncovered);
        ShootKept(game, shots, "ranking_loading_rows.png");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.rowFill == kNetFillReady; }, 600));
        EXPECT_EQ(board.tables.rows[0].ranking.rank, board.top + 1);

        // The own-rank button: the wait, then the page at the player's rank.
        game.Press("key U");
        ASSERT_EQ(board.state, kNetBoardLookup);
        EXPECT_EQ(NetCommonDlg_Instance().currentRow, kNetRowRankingLookup) << "the wait's row, under the loading mark";
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.state == kNetBoardList && board.cursor == kPlayerRank - 1; },
                                   600))
            << "board " << board.state << " cursor " << board.cursor;
        EXPECT_EQ(board.top, kPlayerRank - 1);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.rowFill == kNetFillReady; }, 600));
        for (int32_t i = 0; i < 20; ++i) game.Step();
        EXPECT_TRUE(board.tables.rows[0].ranking.marked) << "the player's own row";
        ShootKept(game, shots, "ranking_own_rank.png");

        // The next row's player: their data over the ranking, the profile
        // first; a turn of the page; back to the same row and page. The key
        // waits for the windows behind the page to come in.
        const auto windowsIn = [&] {
            return std::none_of(board.slotState.begin(), board.slotState.end(), [](int32_t s) { return s == 1; });
        };
        // The own-rank button on a board without the player: its dialog row,
        // answered, and the list again.
        const auto ownRankMissing = [&](int32_t row, const char* shot) {
            ASSERT_TRUE(StepUntilPaced(game, windowsIn, 600));
            game.Press("key U");
            ASSERT_TRUE(StepUntilPaced(game, [&] { return board.lookup.state == 2 && NetCommonDlg_IsShown(); }, 600))
                << "board " << board.state << " lookup " << board.lookup.state;
            EXPECT_EQ(NetCommonDlg_Instance().currentRow, row);
            for (int32_t i = 0; i < 10; ++i) game.Step();
            ShootKept(game, shots, shot);
            game.Press("key J");
            ASSERT_TRUE(StepUntilPaced(game, BoardShowsList, 300)) << "board " << board.state;
        };
        game.Press("key S");
        ASSERT_EQ(board.cursor, kPlayerRank);
        const int32_t rowTop = board.top;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return windowsIn() && board.display.rowFill == kNetFillReady; }, 600));
        game.Press("key J");
        ASSERT_EQ(board.state, kNetBoardPlayerData);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.playerData.ViewState() == kNetBoardViewTabs; }, 900))
            << "view " << board.playerData.ViewState() << " record " << board.playerData.RecordStatus();
        EXPECT_EQ(board.playerData.RecordStatus(), kBoardRecordReady);
        EXPECT_EQ(board.playerData.Tab(), kNetBoardTabProfile);
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "ranking_player_data.png");
        game.Press("key D");
        EXPECT_EQ(board.playerData.Tab(), kNetBoardTabFighters);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ShootKept(game, shots, "ranking_player_data_fighters.png");
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.state == kNetBoardList; }, 300));
        EXPECT_FALSE(board.playerData.Running());
        EXPECT_EQ(board.cursor, kPlayerRank);
        EXPECT_EQ(board.top, rowTop);

        // The list around the player: its 39 entries ahead and 49 behind.
        ASSERT_TRUE(StepUntilPaced(game, windowsIn, 600));
        game.Press("key I");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList() && board.listMode == kNetListAroundMe &&
                                                      board.display.rowFill == kNetFillReady; }, 600))
            << "board " << board.state << " held " << board.slots.Held(board.curSlot) << " busy " << board.slots.Busy(board.curSlot) << " mode " << board.listMode << " fill " << board.display.rowFill << " total "
            << board.total;
        EXPECT_EQ(board.total, kPlayerRank + 49);
        EXPECT_EQ(board.tables.rows[0].ranking.rank, 1);
        ASSERT_TRUE(StepUntilPaced(game, windowsIn, 600));
        game.Press("key I");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList() && board.listMode == kNetListByRank; }, 600));
        EXPECT_EQ(board.total, kEntries);

        // The next character: the first fighter's board, which nobody has
        // played yet; back to every character.
        game.Press("key L");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList() && board.sub == 1 &&
                                                      board.display.rowFill == kNetFillEmpty; }, 900))
            << "board " << board.state << " sub " << board.sub << " fill " << board.display.rowFill;
        EXPECT_EQ(board.total, 0);
        EXPECT_EQ(board.display.charaFilter, board.catalogue.Chara(kNetBoardRanking, 0, 1));
        // Nor has the player: the own place says so.
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.ownState == kNetOwnMissing; }, 600));
        ShootKept(game, shots, "ranking_empty_character.png");
        game.Press("key O");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList() && board.sub == 0 &&
                                                      board.display.rowFill == kNetFillReady; }, 900));

        // The next category: wins of matches, one board for every character.
        game.Press("key D");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList() && board.kind == 1 &&
                                                      board.display.rowFill == kNetFillReady; }, 900));
        EXPECT_EQ(board.CurrentBoard(), 30);
        EXPECT_EQ(board.total, 5);
        EXPECT_EQ(board.display.charaFilter, -1);
        // The fourth place won 450,000 of its 500,000 matches: 90 %.
        EXPECT_EQ(board.tables.rows[3].ranking.wins, 450000u);
        EXPECT_EQ(board.tables.rows[3].ranking.matches, 500000u);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.ownState == kNetOwnMissing; }, 600));
        ShootKept(game, shots, "ranking_wins.png");
        // The player has no place on this board: the own-rank button says
        // so and leaves the list as it was.
        ownRankMissing(kNetRowRankingNoEntry, "ranking_no_entry.png");
        ASSERT_TRUE(BoardShowsList()) << "board " << board.state;
        EXPECT_EQ(board.cursor, 0);
        EXPECT_EQ(board.kind, 1);
        // The shoulder buttons have no character to change to here.
        game.Press("key L");
        EXPECT_EQ(board.sub, 0);

        // Back: the top menu again on the ranking's row.
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 1200)) << "state " << g_NetMenuTop.state;
        EXPECT_EQ(window.mainCursor.row, kRankingRow);

        // "Replay Board": the uploaded replays, newest first.
        for (int32_t row = kRankingRow; row < kReplayRow; ++row) game.Press("key S");
        game.Input("1 key J\n3 key -\n");
        // The now-loading mark while the first replays come.
        ASSERT_TRUE(game.StepUntil([&] { return g_NetRankingBoard.state == kNetBoardFirstWindow; }, 600));
        for (int32_t i = 0; i < 32 && g_NetRankingBoard.state == kNetBoardFirstWindow; ++i) game.Step();
        if (g_NetRankingBoard.state == kNetBoardFirstWindow) ShootKept(game, shots, "replay_board_loading.png");
        ASSERT_TRUE(StepUntilPaced(game, BoardShowsList, 1200)) << "state " << g_NetMenuTop.state;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopReplayBoard);
        EXPECT_EQ(board.CurrentBoard(), 210);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.display.rowFill == kNetFillReady; }, 600));
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ASSERT_EQ(board.tables.count, kReplays);
        const NetBoardReplayEntry& newest = board.tables.rows[0].replay;
        EXPECT_EQ(newest.year, 2026);
        EXPECT_EQ(newest.month, 12);
        EXPECT_EQ(board.tables.rows[kReplays - 1].replay.day, 1);
        ShootKept(game, shots, "replay_board.png");
        // The player has uploaded no replay: the own-rank button's message.
        ownRankMissing(kNetRowReplayNoEntry, "replay_board_no_entry.png");
        ASSERT_TRUE(BoardShowsList()) << "board " << board.state;

        // The newest replay: its uploader's data, the replay offered; the
        // request button asks, yes downloads it and its window shows it.
        const NetPlayerDataView& data = board.playerData;
        const auto answerYes = [&] {
            ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
            game.Press("key J");
        };
        ASSERT_TRUE(StepUntilPaced(game, [&] { return windowsIn() && board.display.rowFill == kNetFillReady; }, 600));
        game.Press("key J");
        ASSERT_EQ(board.state, kNetBoardPlayerData);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ViewState() == kNetBoardViewTabs; }, 900))
            << "view " << data.ViewState() << " record " << data.RecordStatus();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "replay_board_uploader.png");
        // Answered no, the question leaves the data as it was; asked again,
        // yes.
        game.Press("key I");
        ASSERT_EQ(data.ReplayStep(), kNetDataReplayAsk);
        ASSERT_TRUE(game.StepUntil([] { return NetCommonDlg_IsShown(); }, 120));
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ReplayStep() == kNetDataReplayNone; }, 300));
        EXPECT_EQ(data.ViewState(), kNetBoardViewTabs);
        game.Press("key I");
        ASSERT_EQ(data.ReplayStep(), kNetDataReplayAsk);
        answerYes();
        ASSERT_TRUE(StepUntilPaced(game, [&] { return data.InfoState() == kReplayInfoInput; }, 900))
            << "replay step " << data.ReplayStep() << " look-up " << data.LookupState();
        for (int32_t i = 0; i < 20; ++i) game.Step();
        ShootKept(game, shots, "replay_board_info.png");
        // Its play row, under the save row: the VS screen and the battle,
        // then the board again on the same row.
        game.Press("key S");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [] { return g_SceneState.scene == kSceneBattle; }, 1200))
            << "scene " << g_SceneState.scene << " top " << g_NetMenuTop.state << " board " << board.state;
        for (int32_t i = 0; i < 120; ++i) game.Step();
        ShootKept(game, shots, "replay_board_playback.png");
        // The playback asks the service nothing: its frames (one round, about
        // 6,500) need not wait for real time to pass.
        ASSERT_TRUE(game.StepUntil([] { return g_SceneState.scene == kSceneOnlineMenu; }, 8000))
            << "scene " << g_SceneState.scene;
        ASSERT_TRUE(StepUntilPaced(game, [&] { return BoardShowsList() && board.display.rowFill == kNetFillReady; },
                                   4000))
            << "top " << g_NetMenuTop.state << " board " << board.state;
        EXPECT_EQ(g_NetMenuTop.state, kNetTopReplayBoard);
        EXPECT_EQ(board.cursor, 0);
        ASSERT_EQ(board.tables.count, kReplays);
        for (int32_t i = 0; i < 40; ++i) game.Step();
        ShootKept(game, shots, "replay_board_back.png");

        // The next replay's body is no replay: the unusable-replay message,
        // then its uploader's page (they keep no data) and the board again.
        game.Press("key S");
        ASSERT_EQ(board.cursor, 1);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return windowsIn() && board.display.rowFill == kNetFillReady; }, 600));
        game.Press("key J");
        ASSERT_EQ(board.state, kNetBoardPlayerData);
        ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ViewState() == kNetBoardViewFirstPage; }, 900))
            << "view " << data.ViewState() << " record " << data.RecordStatus();
        game.Press("key I");
        ASSERT_EQ(data.ReplayStep(), kNetDataReplayAsk);
        answerYes();
        ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ReplayStep() == kNetDataReplayRefused && NetCommonDlg_IsShown(); },
                                   900))
            << "replay step " << data.ReplayStep() << " look-up " << data.LookupState();
        EXPECT_EQ(NetCommonDlg_CurrentRow(), 113);
        for (int32_t i = 0; i < 10; ++i) game.Step();
        ShootKept(game, shots, "replay_board_broken.png");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return data.ReplayStep() == kNetDataReplayNone; }, 300));
        EXPECT_EQ(data.ViewState(), kNetBoardViewFirstPage);
        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, [&] { return board.state == kNetBoardList; }, 300));
        EXPECT_EQ(board.cursor, 1);

        game.Press("key K");
        ASSERT_TRUE(StepUntilPaced(game, inTopMenu, 1200));
        EXPECT_EQ(window.mainCursor.row, kReplayRow);
        // Out through the leave question to the main menu.
        for (int32_t row = kReplayRow; row < kNetWinRows - 1; ++row) game.Press("key S");
        game.Press("key J");
        game.Press("key J");
        ASSERT_TRUE(StepUntilPaced(game, InMainMenu, 1200)) << "state " << g_NetMenuTop.state;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
