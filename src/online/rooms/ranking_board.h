// The logic behind the online ranking (group 0) and the replay board
// (group 1): the catalogue that names a leaderboard by kind and character,
// the queries and the board's own five request slots on the lobby service,
// and the per-frame board that fetches entries in windows of 26 ranks
// around the page shown, scrolls and pages with key repeat, switches kind
// and character, stands the list around the player and jumps to the
// player's own rank. The board screen (ranking_screen_record.h) and the row
// walk (board_list_view.h) show what it publishes.
//
// Slots 0-2 run the windows, 3 the own entry, 4 the own-rank lookup; a
// request's worker has ended before the request is deleted, cancelled or
// not. A row is decoded only from an entry its window returned and whose
// details hold the whole layout; any other row shows placeholder 3.
//
// Decide on a filled ranking row with an account opens that player's data:
// the player look-up fetches their online record and the board view shows
// it over the ranking (the loading text while it comes, the no-data and
// error pages when it fails); once the view has closed the list is back on
// the same row and page. A replay board's row opens its uploader's data the
// same way with the replay attached to the entry offered; once its play row
// is taken the board holds the replay's slot image for the online top
// state machine (state 7) and keeps its place for the return: the board
// started again after the playback opens on the same kind, character, row
// and page.
//
// States (Update once a frame, false once finished):
//   0 idle  1 waiting for the screen  2 first window  3 list  4 error
//   dialog  5 a player's data  7 a replay ready to play  8 own-rank lookup
//   10 closing  11 finished
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/stats/leaderboard_requests.h"
#include "online/res/board_view/player_data_view.h"
#include "online/screens/ranking/board_list_view.h"
#include "online/screens/ranking/board_switchers.h"

constexpr int32_t kNetBoardGroups = 2;
constexpr int32_t kNetBoardMaxKinds = 10;
constexpr int32_t kNetBoardPairs = 32;
constexpr int32_t kNetBoardAllCharas = 27;
constexpr int32_t kNetBoardSlots = 5;
constexpr int32_t kNetBoardWindows = 3;
constexpr int32_t kNetBoardOwnSlot = 3, kNetBoardLookupSlot = 4;
constexpr int32_t kNetBoardWindowRows = 26;
constexpr int32_t kNetBoardAroundRows = 100;
constexpr int32_t kNetBoardPageJump = 100;
constexpr int32_t kNetBoardSlotTaken = -1000;
// The boards' common dialog rows: errors, the lookup's wait and its miss.
constexpr int32_t kNetRowRankingError = 66, kNetRowReplayError = 113;
constexpr int32_t kNetRowRankingLookup = 71, kNetRowReplayLookup = 182;
constexpr int32_t kNetRowRankingNoEntry = 72, kNetRowReplayNoEntry = 183;

enum NetRankingBoardState : int32_t {
    kNetBoardIdle = 0,
    kNetBoardWaitScreen = 1,
    kNetBoardFirstWindow = 2,
    kNetBoardList = 3,
    kNetBoardError = 4,
    kNetBoardPlayerData = 5,
    kNetBoardReplayReady = 7,
    kNetBoardLookup = 8,
    kNetBoardClosing = 10,
    kNetBoardFinished = 11,
};

// List modes: ranks from the top in windows, or the entries around the
// player's own.
constexpr int32_t kNetListByRank = 1, kNetListAroundMe = 3;

struct NetLeaderboardKind {
    std::array<int32_t, kNetBoardPairs> boards{};
    std::array<int32_t, kNetBoardPairs> charas{};
    int32_t count = 0;
    bool noCharaBoards = false;
};

// Group 0 kind k: the overall board 27, 30, 180, 150, 60, 120 or 90 and,
// for kinds 0, 4, 5 and 6, a board per character at 0, 61, 121 and 91 plus
// its id. Group 1 kind k: 210 + 30k and 211 + 30k + the id. The first pair
// of a kind is its overall board with character 27 (all of them).
class NetLeaderboardCatalogue {
public:
    // The kinds of one group from the usable characters, in their order; a
    // kind holds at most 32 pairs.
    void Build(int32_t group, int32_t kinds, const std::vector<int32_t>& charas);
    void Clear();
    const NetLeaderboardKind& Kind(int32_t group, int32_t kind) const;
    // -1 outside the catalogue.
    int32_t Board(int32_t group, int32_t kind, int32_t sub) const;
    int32_t Chara(int32_t group, int32_t kind, int32_t sub) const;

private:
    std::array<std::array<NetLeaderboardKind, kNetBoardMaxKinds>, kNetBoardGroups> groups_{};
};

// The characters the online menus list, in their order (the fighters the
// character table holds alive and selectable).
std::vector<int32_t> NetLeaderboard_UsableCharas();

// One request's question and, once it has ended, its answer.
struct NetRankingQuery {
    // Mode 1 ranks from start, 2 the player's own entry, 3 around the
    // player; 0 cleared.
    int32_t mode = 0;
    int32_t count = 0;
    int32_t start = 1;
    int32_t board = -1;
    int32_t status = 0;
    int32_t total = 0;
    std::vector<LeaderboardRankingEntry> entries;

    void Init(int32_t rows, int32_t listMode);
    void Clear();
    void SetOwnUser(int32_t onBoard);
    void ClearResults();
    // start for modes 1 and 2, 1 for mode 3, else 0.
    int32_t FirstRank() const;
    int32_t Returned() const { return int32_t(entries.size()); }
};

// The board's five request slots.
class NetRankingSlots {
public:
    ~NetRankingSlots() { CancelAll(); }
    // -1000 when the slot holds a request; 0 once started; else the
    // request's state.
    int32_t Start(int32_t slot, const NetRankingQuery& query);
    bool Busy(int32_t slot);
    bool Held(int32_t slot) const;
    // The ended request's answer into `into`, the request deleted; true
    // when it did not fail.
    bool Finish(int32_t slot, NetRankingQuery* into);
    // The request stopped, its worker waited for, the request deleted.
    void Cancel(int32_t slot);
    void CancelAll();
    // While the board is left from outside: counts each running window's
    // frames down and stops it at 0; true only while all three run.
    bool WindowsStillRunning();

private:
    std::array<std::unique_ptr<LeaderboardGetRankingRequest>, kNetBoardSlots> requests_;
    std::array<int32_t, kNetBoardWindows> countdown_{};
};

// The view kind the player look-up asks for from an entry's origin code
// (the first word of its details): 0 -> 2, 1 -> 1, 2 -> 0, 3 and 4 stay;
// -1 for any other code.
int32_t NetRankingBoard_ViewKindOf(uint32_t origin);

// The entry a row was opened on: its board, its account, its name and its
// score and second word (on the replay board the upload time).
struct NetBoardReplayRef {
    std::string name;
    int32_t board = -1;
    NpAccountIdRecord account;
    int64_t score = 0;
    int32_t second = 0;
    // The replay attached to the entry (a file number as text).
    std::string fileId;

    void Reset() { *this = NetBoardReplayRef{}; }
    void SetFromEntry(int32_t onBoard, const LeaderboardRankingEntry& entry, const std::string& entryName);
};

// Where a board stood when its replay was handed over for playback.
struct NetBoardPlace {
    bool kept = false;
    int32_t group = 0;
    int32_t kind = 0, sub = 0;
    int32_t cursor = 0, top = 0;
};

struct NetRankingLookup {
    int32_t state = 0;  // 0 idle, 1 waiting, 2 message, 3 done
    bool failed = false;
    bool notFound = false;
    int32_t rank = 0;
    NetRankingQuery query;
};

class NetRankingBoard {
public:
    NetRankingBoard();
    ~NetRankingBoard();
    NetRankingBoard(const NetRankingBoard&) = delete;
    NetRankingBoard& operator=(const NetRankingBoard&) = delete;

    // Every request cancelled and every field back to idle; the screen
    // cleared and its titles detached.
    void Reset();
    // The board of `group` from its first kind and every character, its
    // screen opened; state 1.
    void Start(int32_t group);
    bool Update();
    void Draw();
    // Rows of the page: 8 on the ranking, 9 on the replay board.
    // The rows of a page: a ranking page leaves room for the own place
    // under its seven rows.
    int32_t Rows() const { return group == kNetBoardReplay ? 9 : 7; }
    int32_t CurrentBoard() const { return catalogue.Board(group, kind, sub); }
    // The slot of the last window covering rank r (1-based); -1 none.
    int32_t CoveringSlot(int32_t r) const;
    // Fills the row tables for the page and answers the row-fill state.
    int32_t PrepareRows();
    // State 7: the replay's slot image, else null. Taking it keeps the
    // board's place for the board started after the playback.
    const uint8_t* ReplayImage() const;
    void TakeReplay();
    // A place kept for the board of `group`, which Start then opens.
    static bool HasKeptPlace(int32_t group);
    static void ForgetKeptPlace();

    int32_t group = kNetBoardRanking;
    int32_t state = kNetBoardIdle;
    int32_t result = 0;
    bool kindPending = false, subPending = false;
    int32_t frameCounter = 0;
    int32_t cursor = 0, top = 0;
    int32_t kind = 0, sub = 0;
    int32_t kindWait = 0, subWait = 0;
    std::array<NetRankingQuery, kNetBoardWindows> windows;
    int32_t prevSlot = 0, curSlot = 1, nextSlot = 2;
    std::array<int32_t, kNetBoardWindows> slotState{};
    NetRankingQuery ownQuery;
    int32_t ownState = 0;
    int32_t listMode = 0;
    int32_t listBoard = -1;
    bool refetch = false;
    int32_t total = -1;
    int32_t upRepeat = 0, downRepeat = 0, subRepeat = 0, pageUpRepeat = 0, pageDownRepeat = 0;
    int32_t kindStep = 0, subStep = 0;
    bool detailToggle = false;
    int32_t ownKind = 0, ownSub = 0;
    NetLeaderboardCatalogue catalogue;
    NetRankingLookup lookup;
    NetRankingSlots slots;
    NetRankingDisplayState display;
    NetBoardRowTables tables;
    NetBoardListView view;
    NetSortSwitcher categoryTitle;
    NetFilterSwitcher rankingCharaTitle{true};
    NetIconSwitcher replaySortTitle;
    NetFilterSwitcher replayCharaTitle{false};
    // The opened row's entry and its player's data over the list.
    NetBoardReplayRef replayRef;
    NetPlayerDataView playerData;
    // The place the board opens on, kept before a playback; cleared once
    // brought in.
    NetBoardPlace resumePlace;

private:
    void Clear();
    bool StartList(int32_t mode);
    void ResetWindows(int32_t mode);
    void RequestWindow(int32_t slot, int32_t start, int32_t count);
    void ShowError();
    // Every request cancelled; the result, state 11 and false.
    bool Finish(int32_t how);
    void StepFirstWindow();
    void StepList();
    bool StepKeys();
    void StepWindowsAround();
    bool StepKindChange();
    void PollOwnEntry();
    // Opens the cursor row's player; false for a row without a fetched
    // entry, a readable details block or an account.
    bool OpenRowDetail();
    void StepPlayerData();
    // The kept place brought in once the first window has come.
    void ApplyKeptPlace();
    void StartOwnRankLookup();
    void StepOwnRankLookup();
    void JumpToRank(int32_t rank, uint64_t account);
    bool CheckLeave();
    void Clamp();
    bool AnyWindowRequesting() const;
    bool Covers(int32_t slot, int32_t r) const;
    bool FillRow(int32_t r, NetRankingRow* row, int32_t* fill) const;
    bool DecodeEntry(const LeaderboardRankingEntry& entry, int32_t forKind, NetRankingRow* row) const;
};

extern NetRankingBoard g_NetRankingBoard;
