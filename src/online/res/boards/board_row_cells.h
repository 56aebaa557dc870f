// The rows of the ranking and the replay board as the board logic hands
// them to the screen: a header per page, one data row per entry, a row
// whose data is not there yet, the player's own place under the list and
// the message of an empty list. Each drawer lays its cells out with the
// screen's row list (online/rows/list_row.h) and draws nothing else.
//
// Ranking categories and what their value column shows:
//   0 points in digit sprites      1, 2 wins, losses, win percentage
//   3, 6 a count up to 999         4 a number up to 99,999,999,999
//   5 a time (minutes:seconds:hundredths)
// The rows of a category stand on its page of the layout, centred on x 640.
#pragma once
#include <cstdint>

#include "online/rows/chara_image.h"
#include "online/ui/net_player_text.h"

class NetBoardListScreen;

// Rows whose data is not there: the rank and a word instead of the name.
enum NetBoardCellStatus : int32_t {
    kNetBoardRowReady = 0,
    kNetBoardRowEmpty = 1,
    kNetBoardRowLoading = 2,
    kNetBoardRowFailed = 3,
};

struct NetBoardRankEntry {
    int32_t rank = -1;  // none below 0
    NetPlayerRef player;
    // The player's card shows in its other colour (a friend, the player).
    bool marked = false;
    int32_t chara = -1;
    NetMemberSlotParam colour;
    // Points, count, number or time in frames by category.
    int64_t value = 0;
    // Categories 1 and 2.
    uint32_t matches = 0;
    uint32_t wins = 0;
};

struct NetBoardReplaySide {
    NetPlayerRef player;
    int32_t chara = -1;
    NetMemberSlotParam colour;
};

struct NetBoardReplayEntry {
    NetBoardReplaySide sides[2];
    // The side the winner mark stands over; -1 none.
    int32_t winnerSide = -1;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The page's column headers at y 128, and the caption's guide for the page:
// 35 for categories 1-3, 36 for the others and 37 for the replay board
// (38, 39 and 40 with the alternate guide).
void NetBoardRow_DrawRankingHeader(NetBoardListScreen& screen, int32_t category, bool alternateGuide);
void NetBoardRow_DrawReplayHeader(NetBoardListScreen& screen, bool alternateGuide);

// Row index 0-based on the page, or kNetOwnRow for the player's own place.
void NetBoardRow_DrawRanking(NetBoardListScreen& screen, int32_t category, int32_t row,
                             const NetBoardRankEntry& entry);
void NetBoardRow_DrawReplay(NetBoardListScreen& screen, int32_t row, const NetBoardReplayEntry& entry);
// Statuses 1-3: the rank and "no data", "loading" or "could not be read"
// in the name column of the page the last header drew; others nothing.
void NetBoardRow_DrawStatus(int32_t row, int32_t rank, int32_t status);
// The own place without an entry: "your place", no rank.
void NetBoardRow_DrawOwnEntryPlaceholder();
// "No data yet." centred on (640, 350).
void NetBoardRow_DrawEmptyMessage();
