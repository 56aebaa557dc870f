// The rows of the online ranking and the replay board as the board logic
// hands them over each frame, what it publishes beside them, and the walk
// that draws them over the board screen: the page's header, up to ten rows
// (those not loaded show their placeholder word), the player's own place
// under the ranking, the row cursor and the scroll bar.
//
// Game thread only.
#pragma once
#include <array>
#include <cstdint>

#include "online/res/boards/board_list_screen.h"
#include "online/res/boards/board_row_cells.h"

constexpr int32_t kNetBoardPageRows = 10;
// Row tables: ranking kind 0 -> 0, 1 and 2 -> 1, 3 -> 2, 4 -> 3, 5 -> 4,
// 6 -> 5; the replay board -> 6.
constexpr int32_t kNetReplayRowTable = 6;

// Row states: 1 not asked for yet, 2 loading, 3 not on any fetched page, 4
// filled.
enum NetBoardRowState : int32_t {
    kNetRowNotAsked = 1,
    kNetRowLoading = 2,
    kNetRowUncovered = 3,
    kNetRowFilled = 4,
};

// How the page fills: 0 not worked out, 2 the list is being changed, 3 the
// first page is loading, 4-6 a row of the page shows placeholder 2, 1 or 3,
// 7 the list is empty, 8 every row filled.
enum NetBoardRowFill : int32_t {
    kNetFillNone = 0,
    kNetFillChanging = 2,
    kNetFillFirstLoading = 3,
    kNetFillLoading = 4,
    kNetFillNotAsked = 5,
    kNetFillUncovered = 6,
    kNetFillEmpty = 7,
    kNetFillReady = 8,
};

// The own place: 4 loading, 7 no entry, 8 ready, 9 the request failed.
enum NetBoardOwnState : int32_t {
    kNetOwnLoading = 4,
    kNetOwnMissing = 7,
    kNetOwnReady = 8,
    kNetOwnFailed = 9,
};

struct NetRankingRow {
    int32_t state = 0;
    int32_t rank = 0;
    NetBoardRankEntry ranking;
    NetBoardReplayEntry replay;
};

struct NetBoardRowTables {
    // Every row gone and the table unset; the own place kept.
    void Reset();
    void Append(const NetRankingRow& row);

    int32_t table = -1;
    int32_t count = 0;
    std::array<NetRankingRow, kNetBoardPageRows> rows{};
    NetRankingRow own;
};

// What the board logic publishes for the drawing each frame.
struct NetRankingDisplayState {
    int32_t charaFilter = 27;
    int32_t total = -1;
    int32_t kind = 0;
    int32_t ownState = kNetOwnLoading;
    int32_t listModeFlag = 0;  // 1 while the list stands around the player
    bool detailFlag = false;
    int32_t rowFill = kNetFillNone;
    int32_t cursor = 0;
    int32_t top = 0;
    bool moved = false;
    int32_t cursorRow = 0;
};

// The table of a board kind; -1 for a ranking kind outside 0-6 or a replay
// kind outside 0-9.
int32_t NetBoardRow_TableOf(int32_t group, int32_t kind);

class NetBoardListView {
public:
    // The header, rows and scroll bar of the board `screen` shows.
    void Draw(NetBoardListScreen& screen, const NetRankingDisplayState& shown, const NetBoardRowTables& tables) const;
    // The status word (board_row_cells.h) a row in state 1-3 shows: the
    // loading word for a row not asked for yet or loading, "could not be
    // read" for one no window covers; 0 for others.
    static int32_t StatusWordOf(int32_t rowState);
    // Whether the list's body says "No data yet.": the list came in empty
    // and, on the ranking, the player's own place is no longer loading.
    static bool ShowsEmptyMessage(int32_t group, const NetRankingDisplayState& shown, int32_t rowCount);
    // The bar: totals of 1000 and more are scaled to 1000.
    static void DrawScrollBar(const NetBoardListScreen& screen, int32_t total, int32_t top);
};
