#include "online/screens/ranking/board_list_view.h"

#include <algorithm>

#include "online/rows/list_geometry.h"

namespace {

constexpr int32_t kScrollBarScale = 1000;
constexpr int32_t kReplayKinds = 10;

void DrawRow(NetBoardListScreen& screen, int32_t kind, int32_t index, const NetRankingRow& row) {
    const bool replay = screen.boardKind == kNetBoardReplay;
    if (row.state >= kNetRowNotAsked && row.state <= kNetRowUncovered) {
        // The status words stand in the rank and name columns.
        NetBoardRow_DrawStatus(index, row.rank, NetBoardListView::StatusWordOf(row.state));
    } else if (row.state == kNetRowFilled) {
        if (replay)
            NetBoardRow_DrawReplay(screen, index, row.replay);
        else
            NetBoardRow_DrawRanking(screen, kind, index, row.ranking);
    }
}

void DrawOwnPlace(NetBoardListScreen& screen, const NetRankingDisplayState& shown, const NetBoardRowTables& tables) {
    switch (shown.ownState) {
    case kNetOwnReady: DrawRow(screen, shown.kind, kNetOwnRow, tables.own); break;
    case kNetOwnLoading: NetBoardRow_DrawStatus(kNetOwnRow, -1, kNetBoardRowLoading); break;
    case kNetOwnFailed: NetBoardRow_DrawStatus(kNetOwnRow, -1, kNetBoardRowFailed); break;
    default: NetBoardRow_DrawOwnEntryPlaceholder(); break;
    }
}

}  // namespace

void NetBoardRowTables::Reset() {
    table = -1;
    count = 0;
    rows = {};
}

void NetBoardRowTables::Append(const NetRankingRow& row) {
    if (count < kNetBoardPageRows) rows[size_t(count++)] = row;
}

int32_t NetBoardRow_TableOf(int32_t group, int32_t kind) {
    if (group == kNetBoardReplay) return kind >= 0 && kind < kReplayKinds ? kNetReplayRowTable : -1;
    constexpr int32_t tables[kNetBoardRankingCategories] = {0, 1, 1, 2, 3, 4, 5};
    return kind >= 0 && kind < kNetBoardRankingCategories ? tables[kind] : -1;
}

void NetBoardListView::Draw(NetBoardListScreen& screen, const NetRankingDisplayState& shown,
                            const NetBoardRowTables& tables) const {
    const bool replay = screen.boardKind == kNetBoardReplay;
    // A kind the board does not have shows neither header nor rows.
    if (NetBoardRow_TableOf(screen.boardKind, shown.kind) < 0) return;
    const int32_t rowCount = tables.count;
    if (replay)
        NetBoardRow_DrawReplayHeader(screen, shown.listModeFlag != 0);
    else
        NetBoardRow_DrawRankingHeader(screen, shown.kind, shown.listModeFlag != 0);
    if (!replay && shown.rowFill != kNetFillChanging) DrawOwnPlace(screen, shown, tables);
    if (ShowsEmptyMessage(screen.boardKind, shown, rowCount)) return NetBoardRow_DrawEmptyMessage();
    switch (shown.rowFill) {
    case kNetFillFirstLoading: DrawScrollBar(screen, shown.total, shown.top); return;
    case kNetFillLoading:
    case kNetFillNotAsked:
    case kNetFillUncovered:
    case kNetFillReady: break;
    default: return;
    }
    if (rowCount == 0) return;
    screen.DrawCursor();
    // The page's rows; the rows the logic prepares past them stand where the
    // own place is.
    const int32_t shownRows = std::min(rowCount, screen.RowsPerPage());
    for (int32_t i = 0; i < shownRows; ++i) DrawRow(screen, shown.kind, i, tables.rows[size_t(i)]);
    DrawScrollBar(screen, shown.total, shown.top);
}

int32_t NetBoardListView::StatusWordOf(int32_t rowState) {
    switch (rowState) {
    // A row whose window is still to be asked for waits for its data as a
    // loading one does: "No data yet." beside the loading rows would say
    // the board is empty while it loads.
    case kNetRowNotAsked:
    case kNetRowLoading: return kNetBoardRowLoading;
    case kNetRowUncovered: return kNetBoardRowFailed;
    default: return kNetBoardRowReady;
    }
}

bool NetBoardListView::ShowsEmptyMessage(int32_t group, const NetRankingDisplayState& shown, int32_t rowCount) {
    switch (shown.rowFill) {
    case kNetFillEmpty: break;
    case kNetFillLoading:
    case kNetFillNotAsked:
    case kNetFillUncovered:
    case kNetFillReady:
        if (rowCount == 0) break;
        return false;
    default: return false;
    }
    // The ranking's own place under an empty list is still being asked for:
    // its loading word alone speaks until the board has come in whole.
    return group == kNetBoardReplay || shown.ownState != kNetOwnLoading;
}

void NetBoardListView::DrawScrollBar(const NetBoardListScreen& screen, int32_t total, int32_t top) {
    if (total >= kScrollBarScale) {
        top = int32_t(int64_t(top) * kScrollBarScale / total);
        total = kScrollBarScale;
    }
    screen.DrawScrollBar(std::max(top, 0), std::max(total, 0));
}
