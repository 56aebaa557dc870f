// The ranking board's parts on their own: the catalogue of leaderboards by
// kind and character, the board's request slots, the rows a page fills from
// its windows (placeholders, short details blocks and indexes past what a
// window returned), decide on a row opening its player's data and back
// returning to the same row, the view kind of an entry's origin code, and a
// title's slide and fade.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "../res/held_menu_pads.h"
#include "lobby_service/board_storage.h"
#include "net/dialog/net_common_dialog.h"
#include "net/postmatch/board_details.h"
#include "online/res/board_view/board_view.h"
#include "online/rooms/ranking_board.h"
#include "online/res/boards/ranking_screen_record.h"
#include "score_service_fixture.h"
#include "seeded_users.h"

namespace {

TEST(LeaderboardCatalogue, EachKindHoldsItsOverallBoardThenOneBoardPerUsableCharacter) {
    NetLeaderboardCatalogue catalogue;
    const std::vector<int32_t> charas = {3, 0, 7};
    catalogue.Build(kNetBoardRanking, 7, charas);
    catalogue.Build(kNetBoardReplay, 10, charas);
    struct Case {
        int32_t group, kind;
        std::vector<std::pair<int32_t, int32_t>> pairs;
        bool noCharas;
    } cases[] = {
        {0, 0, {{27, 27}, {3, 3}, {0, 0}, {7, 7}}, false},
        {0, 1, {{30, 27}}, true},
        {0, 2, {{180, 27}}, true},
        {0, 3, {{150, 27}}, true},
        {0, 4, {{60, 27}, {64, 3}, {61, 0}, {68, 7}}, false},
        {0, 5, {{120, 27}, {124, 3}, {121, 0}, {128, 7}}, false},
        {0, 6, {{90, 27}, {94, 3}, {91, 0}, {98, 7}}, false},
        {1, 0, {{210, 27}, {214, 3}, {211, 0}, {218, 7}}, false},
        {1, 9, {{480, 27}, {484, 3}, {481, 0}, {488, 7}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.group << " kind " << c.kind);
        const NetLeaderboardKind& kind = catalogue.Kind(c.group, c.kind);
        ASSERT_EQ(kind.count, int32_t(c.pairs.size()));
        EXPECT_EQ(kind.noCharaBoards, c.noCharas);
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(catalogue.Board(c.group, c.kind, int32_t(i)), c.pairs[i].first);
            EXPECT_EQ(catalogue.Chara(c.group, c.kind, int32_t(i)), c.pairs[i].second);
        }
        EXPECT_EQ(catalogue.Board(c.group, c.kind, kind.count), -1);
    }
    // Forty usable characters: the overall board and the first 31.
    std::vector<int32_t> many(40);
    for (int32_t i = 0; i < 40; ++i) many[size_t(i)] = i % 27;
    catalogue.Build(kNetBoardRanking, 7, many);
    EXPECT_EQ(catalogue.Kind(0, 0).count, kNetBoardPairs);
    EXPECT_EQ(catalogue.Chara(0, 0, 31), 30 % 27);
    catalogue.Clear();
    EXPECT_EQ(catalogue.Board(0, 0, 0), -1);
}

// A window's question: 26 ranks of board 27 from the top.
NetRankingQuery FirstWindowQuery() {
    NetRankingQuery query;
    query.Init(kNetBoardWindowRows, kNetListByRank);
    query.board = 27;
    return query;
}

TEST(RankingSlots, ASlotHoldsOneRequestUntilItIsFinishedOrCancelled) {
    NetRankingSlots slots;
    NetRankingQuery query = FirstWindowQuery();
    // No score service runs: the request starts and ends with no entries.
    ASSERT_EQ(slots.Start(0, query), 0);
    EXPECT_TRUE(slots.Held(0));
    EXPECT_EQ(slots.Start(0, query), kNetBoardSlotTaken);
    EXPECT_TRUE(slots.Held(0)) << "the slot keeps its request";
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (slots.Busy(0) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    NetRankingQuery into;
    into.entries.resize(3);
    EXPECT_TRUE(slots.Finish(0, &into));
    EXPECT_TRUE(into.entries.empty()) << "only what the request returned";
    EXPECT_FALSE(slots.Held(0));
    EXPECT_FALSE(slots.Busy(0));
    EXPECT_FALSE(slots.Finish(0, &into)) << "an empty slot has nothing to finish";
    // A query the request refuses does not start and leaves the slot empty.
    query.board = -1;
    EXPECT_LT(slots.Start(2, query), 0);
    EXPECT_FALSE(slots.Held(2));
    query.board = 27;
    // Cancelled while it runs: its worker has ended when the slot is empty.
    ASSERT_EQ(slots.Start(1, query), 0);
    slots.Cancel(1);
    EXPECT_FALSE(slots.Held(1));
    EXPECT_FALSE(slots.WindowsStillRunning()) << "not every window runs";
}

LeaderboardRankingEntry Entry(int32_t rank, int64_t score, const std::vector<uint8_t>& details) {
    LeaderboardRankingEntry entry;
    entry.rank = rank;
    entry.serialRank = rank;
    entry.score = score;
    entry.account = NpAccountIdRecord_FromId(1000 + uint64_t(rank), 0);
    entry.gameData.info = details;
    return entry;
}

// Window `slot` of board 27's ranks first.. with `returned` entries, done.
void PlaceWindow(NetRankingBoard& board, int32_t slot, int32_t first, int32_t returned, size_t detailsBytes = 80) {
    NetRankingQuery& window = board.windows[size_t(slot)];
    window.Init(kNetBoardWindowRows, kNetListByRank);
    window.start = first;
    window.board = 27;
    RankingDetails d;
    d.small1 = 1;
    d.valueB = 500000;
    d.name = "Sable";
    std::vector<uint8_t> bytes = RankingDetails_Write(0, d);
    bytes.resize(detailsBytes);
    for (int32_t i = 0; i < returned; ++i) window.entries.push_back(Entry(first + i, 450000, bytes));
    board.slotState[size_t(slot)] = 2;
}

// A board of 60 ranking entries whose windows the test places itself.
class RankingRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        board.catalogue.Build(kNetBoardRanking, 7, {});
        board.total = 60;
        board.listMode = kNetListByRank;
    }
    void Window(int32_t slot, int32_t first, int32_t returned, size_t detailsBytes = 80) {
        PlaceWindow(board, slot, first, returned, detailsBytes);
    }
    NetRankingBoard board;
};

TEST_F(RankingRowsTest, APageSpanningTwoWindowsFillsFromTheDoneOneAndWaitsForTheOther) {
    Window(board.curSlot, 1, 26);
    board.windows[size_t(board.nextSlot)].Init(kNetBoardWindowRows, kNetListByRank);
    board.windows[size_t(board.nextSlot)].start = 27;
    board.windows[size_t(board.nextSlot)].board = 27;
    board.slotState[size_t(board.nextSlot)] = 1;
    board.top = 20;
    EXPECT_EQ(board.PrepareRows(), kNetFillLoading);
    ASSERT_EQ(board.tables.count, kNetBoardPageRows);
    for (int32_t i = 0; i < kNetBoardPageRows; ++i) {
        const NetRankingRow& row = board.tables.rows[size_t(i)];
        EXPECT_EQ(row.rank, 21 + i);
        EXPECT_EQ(row.state, 21 + i <= 26 ? kNetRowFilled : kNetRowLoading) << i;
    }
    const NetBoardRankEntry& first = board.tables.rows[0].ranking;
    EXPECT_EQ(first.rank, 21);
    EXPECT_EQ(first.value, 450000);
    EXPECT_EQ(first.matches, 0u) << "the points layout has no value B";
    EXPECT_EQ(first.chara, 1);
    EXPECT_EQ(first.player.idRef.accountId, 1021u);
    EXPECT_EQ(board.display.rowFill, kNetFillLoading);
}

TEST_F(RankingRowsTest, RowsNoWindowCoversShortBlocksAndEntriesNeverReturnedArePlaceholderThree) {
    struct Case {
        const char* what;
        int32_t top;
        int32_t returned;
        size_t detailsBytes;
        int32_t filled;  // rows of the page that fill
    } cases[] = {
        {"a page past every window", 40, 26, 80, 0},
        {"details of 40 bytes", 0, 26, 40, 0},
        {"no details at all", 0, 26, 0, 0},
        {"a window that returned 4 of its 26", 0, 4, 80, 4},
        {"whole blocks", 0, 26, 80, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.slotState = {};
        Window(board.curSlot, 1, c.returned, c.detailsBytes);
        board.top = c.top;
        const int32_t fill = board.PrepareRows();
        EXPECT_EQ(fill, c.filled == kNetBoardPageRows ? kNetFillReady : kNetFillUncovered);
        for (int32_t i = 0; i < board.tables.count; ++i)
            EXPECT_EQ(board.tables.rows[size_t(i)].state, i < c.filled ? kNetRowFilled : kNetRowUncovered) << i;
    }
}

TEST(RankingRowDetail, AnEntrysOriginCodeNamesTheViewKind) {
    const std::pair<uint32_t, int32_t> cases[] = {{0, 2}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, -1}, {0xFFFFFFFFu, -1}};
    for (const auto& [origin, viewKind] : cases) EXPECT_EQ(NetRankingBoard_ViewKindOf(origin), viewKind) << origin;
}

// Decide on the cursor's row with the list shown: only a filled row with an
// account opens its player's data (with no service here the look-up ends
// on the error page); back closes it on the same row and page.
TEST_F(RankingRowsTest, DecideOpensAFilledRowsPlayerAndBackReturnsToTheSameRow) {
    MenuPads pads;
    const auto step = [&](std::initializer_list<int32_t> pressed) {
        HeldMenuPads_Set(pads, pressed, 0);
        board.Update();
    };
    // The own entry is in and one window holds the whole board, so the list
    // asks the service for nothing.
    board.ownState = 2;
    board.total = 25;
    board.state = kNetBoardList;
    board.cursor = 22;
    board.top = 20;
    struct Case {
        const char* what;
        size_t detailsBytes;
        bool noAccount;
        bool opens;
    } cases[] = {
        {"a placeholder row: its details are short", 40, false, false},
        {"an entry of nobody", 80, true, false},
        {"a filled row", 80, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board.slotState = {};
        Window(board.curSlot, 1, 26, c.detailsBytes);
        if (c.noAccount) board.windows[size_t(board.curSlot)].entries[22].account = NpAccountIdRecord{};
        step({pads.Decide()});
        ASSERT_EQ(board.state, c.opens ? kNetBoardPlayerData : kNetBoardList);
        step({});
    }
    ASSERT_TRUE(board.playerData.Running());
    EXPECT_EQ(board.replayRef.board, 27);
    EXPECT_EQ(board.replayRef.account.account_id, 1023u) << "rank 23's entry";
    EXPECT_EQ(board.replayRef.name, "Sable");
    // The look-up's failure comes from its worker thread: frames step until
    // it has answered, however long a loaded machine keeps the worker off.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (board.playerData.ViewState() != kNetBoardViewSecondPage && std::chrono::steady_clock::now() < limit) {
        step({});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(board.playerData.RecordStatus(), kBoardRecordSecondPage) << "the look-up's error page";
    step({pads.Cancel()});
    for (int32_t frame = 0; frame < 100 && board.state == kNetBoardPlayerData; ++frame) step({});
    EXPECT_EQ(board.state, kNetBoardList);
    EXPECT_FALSE(board.playerData.Running());
    EXPECT_EQ(board.cursor, 22);
    EXPECT_EQ(board.top, 20);
}

// A replay handed over for playback keeps the board's place: the next start
// of the same board opens on its kind and character and brings the row and
// page in with the first window; a place is taken once, by its own board,
// and a kind the catalogue no longer has starts from the first.
TEST(RankingBoardPlace, TheBoardStartedAfterAPlaybackOpensWhereItWas) {
    struct Case {
        const char* what;
        int32_t keptGroup, kind, sub, startGroup;
        bool taken;
        int32_t openKind;
    } cases[] = {
        {"the replay board's fourth kind", kNetBoardReplay, 3, 0, kNetBoardReplay, true, 3},
        {"a character the catalogue lacks", kNetBoardReplay, 3, 5, kNetBoardReplay, true, 0},
        {"the ranking is not the replay board", kNetBoardReplay, 3, 0, kNetBoardRanking, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NetRankingBoard::ForgetKeptPlace();
        auto board = std::make_unique<NetRankingBoard>();
        board->TakeReplay();
        EXPECT_FALSE(NetRankingBoard::HasKeptPlace(c.keptGroup)) << "nothing is kept without a replay ready";
        board->group = c.keptGroup;
        board->kind = c.kind;
        board->sub = c.sub;
        board->cursor = 7;
        board->top = 3;
        board->state = kNetBoardReplayReady;
        EXPECT_EQ(board->ReplayImage(), nullptr) << "no image without the view's";
        board->TakeReplay();
        ASSERT_TRUE(NetRankingBoard::HasKeptPlace(c.keptGroup));
        board->Reset();
        board->Start(c.startGroup);
        EXPECT_EQ(board->kind, c.openKind);
        EXPECT_EQ(board->sub, 0);
        EXPECT_EQ(board->resumePlace.kept, c.taken);
        if (c.taken) {
            EXPECT_EQ(board->resumePlace.cursor, 7);
            EXPECT_EQ(board->resumePlace.top, 3);
        }
        EXPECT_EQ(NetRankingBoard::HasKeptPlace(c.keptGroup), !c.taken) << "taken once";
        board->Reset();
    }
    NetRankingBoard::ForgetKeptPlace();
}

TEST_F(RankingRowsTest, AnEmptyListAChangeAndTheListAroundThePlayer) {
    board.total = 0;
    board.slotState[size_t(board.curSlot)] = 1;
    board.windows[size_t(board.curSlot)].board = 27;
    EXPECT_EQ(board.PrepareRows(), kNetFillFirstLoading);
    board.slotState = {};
    EXPECT_EQ(board.PrepareRows(), kNetFillEmpty);
    board.kindPending = true;
    EXPECT_EQ(board.PrepareRows(), kNetFillChanging);
    board.kindPending = false;
    // Around the player the current window holds the list from its row 1,
    // whatever ranks its entries have.
    board.listMode = kNetListAroundMe;
    Window(board.curSlot, 35, 12);
    board.windows[size_t(board.curSlot)].mode = kNetListAroundMe;
    board.total = 12;
    board.top = 4;
    EXPECT_EQ(board.PrepareRows(), kNetFillReady);
    ASSERT_EQ(board.tables.count, 8);
    EXPECT_EQ(board.tables.rows[0].ranking.rank, 39);
    EXPECT_EQ(board.display.listModeFlag, 1);
}

TEST(BoardTitles, AChangeSlidesTheOldTitleOutAndTheNewOneInAndAnEmptyFilterClosesAtOnce) {
    NetFilterSwitcher title(false);
    title.Open(27);
    EXPECT_EQ(title.State(), 1);
    title.Update();
    ASSERT_EQ(title.State(), 2);
    EXPECT_EQ(title.Alpha(), 255);
    title.RequestChange(27, true);
    title.Update();
    EXPECT_EQ(title.State(), 2) << "the value shown is no change";
    EXPECT_FALSE(title.changeRequest);

    // Out to the left (-20) while it fades, then in from the right.
    title.RequestChange(3, true);
    title.Update();
    ASSERT_EQ(title.State(), 3);
    int32_t frames = 0;
    while (title.State() == 3 && frames < 20) {
        title.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(title.Value(), 3);
    EXPECT_EQ(title.SlideOffset(), 20);
    EXPECT_EQ(title.Alpha(), 0);
    while (title.State() == 5 && frames < 40) {
        title.Update();
        ++frames;
    }
    EXPECT_EQ(title.State(), 2);
    EXPECT_EQ(title.SlideOffset(), 0);
    EXPECT_EQ(title.Alpha(), 255);

    // To nothing: the title fades out and stands empty; closed from there it
    // ends at once.
    title.RequestChange(-1, false);
    for (int32_t i = 0; i < 12; ++i) title.Update();
    EXPECT_EQ(title.State(), 4);
    EXPECT_EQ(title.Value(), -1);
    title.RequestClose();
    title.Update();
    EXPECT_EQ(title.State(), 7);
}

// The ranking's character filter shows its window (with the L1/R1 hints)
// under a name only: none over an empty filter, none for the replay board's.
TEST(BoardTitles, TheCharacterFiltersWindowStandsOnlyUnderAName) {
    const struct {
        bool withWindow;
        int32_t shown;
        bool guide;
    } cases[] = {{true, 27, true}, {true, 3, true}, {true, -1, false}, {false, 27, false}};
    for (const auto& c : cases) {
        NetFilterSwitcher title(c.withWindow);
        title.Open(c.shown);
        EXPECT_EQ(title.KeyGuide() != nullptr, c.guide) << c.withWindow << " " << c.shown;
        title.Reset();
    }
}

// The own-rank button against a lobby service whose board 27 holds 60
// entries, the player (user 1) at rank 40: the wait dialog over the list,
// then the jump to the player's row with the windows asked around it; a
// player without an entry gets the no-entry dialog and the list back where
// it was.
class RankingLookupTest : public ScoreServiceTest {
protected:
    static constexpr int32_t kEntries = 60, kPlayerRank = 40;
    void SetUp() override {
        ScoreServiceTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Seed();
        board.catalogue.Build(kNetBoardRanking, 7, {});
        board.state = kNetBoardList;
        board.listMode = kNetListByRank;
        board.total = kEntries;
        // The own entry is in and the first window has come.
        board.ownState = 2;
        PlaceWindow(board, board.curSlot, 1, kNetBoardWindowRows);
        board.windows[size_t(board.curSlot)].total = kEntries;
        board.cursor = 3;
        board.top = 2;
    }
    void TearDown() override {
        board.Reset();
        NetCommonDlg_Close();
        ScoreServiceTest::TearDown();
    }
    // Rank r held by user r + 1 above the player and by user r below,
    // written while the service is stopped (it holds its storage), which
    // then starts again with the player signed in.
    void Seed() {
        NpScore_Term();
        StoreSdk_Shutdown();
        server_.Stop();
        const std::string storage = (folder_ / "lobby.db").string();
        std::vector<std::pair<uint32_t, uint64_t>> users;
        for (uint32_t n = 2; n <= kEntries; ++n) users.emplace_back(n, UserId(n));
        SeededUsers_SignIn(storage, users);
        if (HasFatalFailure()) return;
        std::string error;
        std::unique_ptr<BoardStorage> boards = BoardStorage_Open(storage, &error);
        ASSERT_TRUE(boards) << error;
        uint64_t points = 0;
        ASSERT_EQ(boards->Find("board027", &points), LobbyStatus::Ok);
        bool changed = false;
        for (int32_t r = 1; r <= kEntries; ++r) {
            const uint32_t n = uint32_t(r == kPlayerRank ? 1 : r < kPlayerRank ? r + 1 : r);
            ASSERT_EQ(boards->Upload(points, UserId(n), BoardUploadMethod::ForceUpdate, 900000 - 1000 * r, 0, {},
                                     &changed),
                      LobbyStatus::Ok);
        }
        boards.reset();
        ASSERT_TRUE(server_.Start(LobbyServerConfig{"127.0.0.1", 0, storage}, &error)) << error;
        SignIn(1);
    }
    void Step(std::initializer_list<int32_t> pressed) {
        HeldMenuPads_Set(pads, pressed, 0);
        board.Update();
        Store_RunCallbacks();
    }
    // Frames, the lookup's request answered from its worker meanwhile, until
    // the common dialog shows `row` or the lookup has ended.
    void StepUntilRowOrList(int32_t row) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (board.state == kNetBoardLookup && NetCommonDlg_Instance().currentRow != row &&
               std::chrono::steady_clock::now() < limit) {
            Step({});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    MenuPads pads;
    NetRankingBoard board;
};

TEST_P(RankingLookupTest, TheOwnRankButtonWaitsOverTheListThenJumpsToThePlayersRow) {
    Step({0});
    ASSERT_EQ(board.state, kNetBoardLookup);
    EXPECT_EQ(NetCommonDlg_Instance().currentRow, kNetRowRankingLookup);
    EXPECT_EQ(NetCommonDlg_Instance().priority, 900) << "over the list and its own row";
    StepUntilRowOrList(-1);
    ASSERT_EQ(board.state, kNetBoardList);
    EXPECT_EQ(board.cursor, kPlayerRank - 1);
    EXPECT_EQ(board.top, kPlayerRank - 1);
    // Rank 40 lies in the second window: the current one asks from rank 1,
    // the next from 27.
    EXPECT_EQ(board.windows[size_t(board.curSlot)].start, 1);
    EXPECT_EQ(board.windows[size_t(board.nextSlot)].start, kNetBoardWindowRows + 1);
    EXPECT_EQ(board.slotState[size_t(board.curSlot)], 1);
    EXPECT_EQ(board.slotState[size_t(board.nextSlot)], 1);
    const NetCaption& caption = g_NetRankingScreen.screen.caption;
    EXPECT_EQ(caption.messageId, 36);
    EXPECT_EQ(caption.layer, 113);
}

TEST_P(RankingLookupTest, APlayerWithoutAnEntryIsToldSoAndTheListStaysWhereItWas) {
    SignIn(kEntries + 1);
    Step({0});
    ASSERT_EQ(board.state, kNetBoardLookup);
    StepUntilRowOrList(kNetRowRankingNoEntry);
    ASSERT_EQ(NetCommonDlg_Instance().currentRow, kNetRowRankingNoEntry);
    EXPECT_EQ(NetCommonDlg_Instance().priority, 900);
    EXPECT_EQ(board.state, kNetBoardLookup) << "the dialog waits for its answer";
    for (int32_t frame = 0; frame < 120 && board.state == kNetBoardLookup; ++frame) Step({frame % 2 ? pads.Decide() : -1});
    EXPECT_EQ(board.state, kNetBoardList);
    EXPECT_EQ(board.cursor, 3);
    EXPECT_EQ(board.top, 2);
}

// While the board is left from outside, the window slots count down only
// when all three still run; with one or two running the answer is false.
TEST_P(RankingLookupTest, LeavingWaitsOnlyWhileEveryWindowRuns) {
    NetRankingSlots slots;
    const NetRankingQuery query = FirstWindowQuery();
    ASSERT_EQ(slots.Start(0, query), 0);
    EXPECT_FALSE(slots.WindowsStillRunning()) << "one window";
    ASSERT_EQ(slots.Start(1, query), 0);
    EXPECT_FALSE(slots.WindowsStillRunning()) << "two windows";
    ASSERT_EQ(slots.Start(2, query), 0);
    EXPECT_TRUE(slots.WindowsStillRunning()) << "three windows";
    slots.CancelAll();
}

INSTANTIATE_TEST_SUITE_P(Backends, RankingLookupTest, ::testing::Values(ScoreBackend::Sqlite), ScoreBackendName);

}  // namespace
