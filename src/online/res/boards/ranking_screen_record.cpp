#include "online/res/boards/ranking_screen_record.h"

NetRankingScreenRecord g_NetRankingScreen;

void NetRankingScreenRecord::Clear() {
    boardKind = kNetBoardRanking;
    subState = kNetRankingRecordIdle;
    done = false;
    result = pendingResult = 0;
    cancelRequest = false;
    selectedRow = firstShownRow = 0;
    screen.Reset();
}

void NetRankingScreenRecord::Open(int32_t kind, const NetBoardMemory& memory, bool finishCaption) {
    Clear();
    boardKind = kind;
    screen.Open(kind, memory.firstSelection, memory.charaFilter, memory.cursorRow);
    if (finishCaption) screen.FinishCaption();
    subState = kNetRankingRecordOpening;
}

void NetRankingScreenRecord::MirrorRows(int32_t selected, int32_t firstShown) {
    // A new selection moves the cursor within the page; a new first row
    // (a page scroll, with or without a new selection) moves it by the
    // scroll as well.
    if (selected != selectedRow) screen.SetCursorRow(selected - firstShownRow);
    if (firstShown != firstShownRow) screen.SetCursorRow(selected - firstShown);
    selectedRow = selected;
    firstShownRow = firstShown;
}
