/*
 * Turns ranking and replay entries into cells of the screen's row list. A header call comes first
 * for a page: it draws the column titles, records the page kind and sets the caption's guide. Each
 * data row then begins its row and draws cells in order from the left, so the order of the calls
 * is the layout. Placeholder rows and the empty message bypass the row list and need only a text.
 */
#include "online/res/boards/board_row_cells.h"

#include <algorithm>
#include <climits>

#include "online/res/boards/board_list_screen.h"
#include "online/res/resource_record.h"
#include "online/rows/list_row.h"
#include "online/ui/net_font.h"

namespace {

// Ranking texts of the status words, the own place and the empty list.
constexpr int32_t kEmptyTextRow = 67;
constexpr int32_t kOwnPlaceTextRow = 70;
constexpr int32_t kEmptyMessageX = 640, kEmptyMessageY = 350;

const char* RankingText(int32_t row) { return g_NetMenuRes.Text(kNetRankingText, row); }

// Every header leaves the page's guide in the caption; a text the screen
// showed in its place gives way, and the guide starts its time again.
void SetHeaderGuide(NetCaption& caption, int32_t plain, int32_t alternate, bool alternateGuide) {
    // Safe to repeat with each header draw: the id is simply set again, and the timer restarts
    // only when a replacement text was really there. Resetting shownFrames unconditionally would
    // hold the guide at its first frame.
    caption.messageId = alternateGuide ? alternate : plain;
    caption.MeasureText();
    if (!caption.text.empty()) {
        caption.text.clear();
        caption.shownFrames = 0;
    }
}

// Limits before narrowing, so a large value sticks at the top instead of wrapping: 5,000,000,000
// becomes 4,294,967,295, and -5 becomes 0.
uint32_t ClampToUnsigned(int64_t value) { return uint32_t(std::clamp<int64_t>(value, 0, UINT32_MAX)); }
int32_t ClampToInt(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX)); }

}  // namespace

void NetBoardRow_DrawRankingHeader(NetBoardListScreen& screen, int32_t category, bool alternateGuide) {
    // Outlasts this call: status rows take no category, so a page's header has to be drawn before
    // them.
    g_NetRankingPageKind = category;
    screen.rows.DrawPageHeader(category);
    // Category 3 shares the guide of the win pages although its rows show a single count.
    if (category >= 1 && category <= 3)
        SetHeaderGuide(screen.caption, kNetBoardGuideRankingWins, kNetBoardGuideRankingWinsAlt, alternateGuide);
    else
        SetHeaderGuide(screen.caption, kNetBoardGuideRanking, kNetBoardGuideRankingAlt, alternateGuide);
}

void NetBoardRow_DrawReplayHeader(NetBoardListScreen& screen, bool alternateGuide) {
    screen.rows.DrawVersusHeader();
    SetHeaderGuide(screen.caption, kNetBoardGuideReplay, kNetBoardGuideReplayAlt, alternateGuide);
}

void NetBoardRow_DrawRanking(NetBoardListScreen& screen, int32_t category, int32_t row,
                             const NetBoardRankEntry& entry) {
    NetListRow& cells = screen.rows;
    // When the row cannot begin, no cell may be drawn.
    if (!cells.BeginPage(category, row)) return;
    cells.DrawNumberCell(entry.rank);
    cells.AdvanceGap();
    cells.DrawNameCell(0, entry.chara, entry.colour, entry.marked, &entry.player, true, false);
    cells.AdvanceGap();
    // Rank and name are common to the categories; an unknown category stops after them with an
    // empty value column.
    switch (category) {
    case 0: cells.DrawDigitsCell(ClampToInt(entry.value)); break;
    case 1:
    case 2:
        cells.DrawScoreCell(entry.wins);
        cells.AdvanceGap();
        // Unsigned as counted: the cell's cap holds what wraps.
        cells.DrawScoreCell(entry.matches - entry.wins);
        cells.AdvanceGap();
        // Takes matches first, then wins. An entry of 10 matches and 3 wins shows 3, 7 and the
        // record made from 10 and 3.
        cells.DrawRecordCell(entry.matches, entry.wins);
        break;
    case 3:
    case 6: cells.DrawCountCell(ClampToUnsigned(entry.value)); break;
    case 4: cells.DrawBigNumberCell(entry.value); break;
    // Unlike the counts, a time keeps its sign; it is only limited to what 32 bits hold.
    case 5: cells.DrawTimeCell(int32_t(std::clamp<int64_t>(entry.value, INT32_MIN, INT32_MAX))); break;
    default: break;
    }
}

void NetBoardRow_DrawReplay(NetBoardListScreen& screen, int32_t row, const NetBoardReplayEntry& entry) {
    NetListRow& cells = screen.rows;
    if (!cells.BeginVersus(row)) return;
    const NetBoardReplaySide& a = entry.sides[0];
    const NetBoardReplaySide& b = entry.sides[1];
    cells.DrawNameCell(0, a.chara, a.colour, false, &a.player, false, true);
    cells.DrawPictureCellStep(0, a.chara, a.colour);
    // DrawIconCell is given no side, so the mark belongs to whichever picture was drawn just
    // before it. Moving either call would mark the wrong player; -1 matches neither.
    if (entry.winnerSide == 0) cells.DrawIconCell();
    cells.DrawCaptionCellStep();
    cells.DrawPictureCellStep(1, b.chara, b.colour);
    if (entry.winnerSide == 1) cells.DrawIconCell();
    cells.DrawNameCell(1, b.chara, b.colour, true, &b.player, false, true);
    cells.DrawDateCell(entry.year, entry.month, entry.day, entry.hour, entry.minute);
}

void NetBoardRow_DrawStatus(int32_t row, int32_t rank, int32_t status) {
    if (status < kNetBoardRowEmpty || status > kNetBoardRowFailed) return;
    // The words lie in status order from row 67: empty 67, loading 68, failed 69. Reordering the
    // enum would change the words.
    NetList_DrawRankAndNameCells(row, rank, RankingText(kEmptyTextRow + status - kNetBoardRowEmpty));
}

void NetBoardRow_DrawOwnEntryPlaceholder() { NetList_DrawRankAndNameCells(kNetOwnRow, -1, RankingText(kOwnPlaceTextRow)); }

void NetBoardRow_DrawEmptyMessage() {
    const char* text = RankingText(kEmptyTextRow);
    // Leaves before the font size is changed, so there is nothing to restore.
    if (!text) return;
    NetFont_SetDrawSize(kNetListTextSize);
    // Measured after the size is set and centred by half the width: a text 200 wide starts at 540.
    NetFont_DrawTaggedText(kEmptyMessageX - NetFont_MeasureText(text) / 2, kEmptyMessageY, text, kNetListTextLayer);
    NetFont_SetScale(100, 100);
}
