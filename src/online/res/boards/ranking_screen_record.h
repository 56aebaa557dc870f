// The one record behind the online ranking and the replay board: which
// board shows, the steps the online sub-screen host walks it through, the
// outcome the host reads once the board has left, the rows the board logic
// mirrors into it each frame, and the board screen itself.
//
// Sub-states:
//   0 idle
//   1 opening            until the screen runs                      -> 2
//   2 shown              a cancel request fades the screen out      -> 5
//   3 leaving by choice  the screen closes                          -> 4
//   4 left by choice
//   5 leaving by cancel  the screen fades out                       -> 6
//   6 left by cancel
// Game thread only.
#pragma once
#include <cstdint>

#include "online/res/boards/board_list_screen.h"

enum NetRankingRecordState : int32_t {
    kNetRankingRecordIdle = 0,
    kNetRankingRecordOpening = 1,
    kNetRankingRecordShown = 2,
    kNetRankingRecordLeaving = 3,
    kNetRankingRecordLeft = 4,
    kNetRankingRecordCancelling = 5,
    kNetRankingRecordCancelled = 6,
};

// The outcomes the board logic leaves the board with.
constexpr int32_t kNetRankingResultChoice = 1;
constexpr int32_t kNetRankingResultCancel = 3;

// What the host remembers between two visits of a board.
struct NetBoardMemory {
    int32_t firstSelection = 0;  // ranking category or replay-board sort
    int32_t charaFilter = -1;
    int32_t cursorRow = 0;
};

struct NetRankingScreenRecord {
    NetRankingScreenRecord() { Clear(); }
    NetRankingScreenRecord(const NetRankingScreenRecord&) = delete;
    NetRankingScreenRecord& operator=(const NetRankingScreenRecord&) = delete;

    // Every field 0 and the screen reset.
    void Clear();
    void ResetScreen() { screen.Reset(); }
    // Clear, then the board of `kind` opened on what `memory` holds; with
    // `finishCaption` the caption is closed at once. Sub-state 1.
    void Open(int32_t kind, const NetBoardMemory& memory, bool finishCaption);
    // The board logic's list this frame: the selected entry and the first
    // one shown. The screen's cursor row follows as selected - first shown.
    void MirrorRows(int32_t selected, int32_t firstShown);

    int32_t boardKind = kNetBoardRanking;
    int32_t subState = kNetRankingRecordIdle;
    bool done = false;
    int32_t result = 0;
    int32_t pendingResult = 0;
    bool cancelRequest = false;
    int32_t selectedRow = 0;
    int32_t firstShownRow = 0;
    NetBoardListScreen screen;
};

extern NetRankingScreenRecord g_NetRankingScreen;
