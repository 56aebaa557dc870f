/*
 * Draws the board view's list tabs and activity tab from the top down. A page starts a layout
 * cursor at a fixed height and hands it to the stack items, which place headings, rules and rows
 * one below the other, so the order of the calls is the order on screen. Headings that share a
 * line are drawn at the cursor without moving it. The scroll bars stand outside this flow at a
 * fixed height, and the rows and lists come ready filled from the caller.
 */
#include "online/res/board_view/board_pages.h"

#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/rows/caption_texts.h"
#include "online/rows/value_cells.h"
#include "online/ui/profile_stack/profile_stack.h"

namespace {

// Rows of the kNetRankingText table. The numbers don't follow the columns: the centre heading is
// row 50 and the right one row 49.
constexpr int32_t kSectionLabelRow = 45, kMiddleLabelRow = 51, kRightLabelRow = 55;
constexpr int32_t kLeftColumnRow = 46, kCentreColumnRow = 50, kRightColumnRow = 49;
constexpr int32_t kBlockTitleRow = 21;
constexpr int32_t kChooserTitleRow = 56, kOpponentsTitleRow = 57;
// The same row as kLeftColumnRow, so a change to that text shows on the record page and on the
// counter pages.
constexpr int32_t kCounterTitleRow = 46;
constexpr int32_t kActivityTitleRow = 74;
// The three headings over the record rows stand 170 apart.
constexpr int32_t kFirstLabelX = 625, kMiddleLabelX = 795, kRightLabelX = 965;
constexpr int32_t kLeftColumnX = 390, kRightColumnX = 890;
// The record page's headings span a board of this width value.
constexpr int32_t kHeaderWidth = 1000;
constexpr int32_t kHeaderGap = 5;
constexpr int32_t kRowGap = 32;
constexpr int32_t kChooserGap = 10;
constexpr int32_t kPlayerCountGap = 15;

const char* PageText(int32_t row) { return g_NetMenuRes.Text(kNetRankingText, row); }

// A page's stack starts 140 pixels below the page's y, with no line yet.
NetLayoutCursor PageStart() { return NetLayoutCursor{kBoardPageX, kBoardPageY + kBoardPageTop, 0, 0}; }

// A heading centred on x on the cursor's line, in the small yellow look.
void ColumnLabel(const NetLayoutCursor& cursor, int32_t x, int32_t row, int32_t layer) {
    // The cursor is const here: several labels can go on one line, and the caller makes room for
    // that line beforehand.
    NetCaption_DrawCentred(kNetLookSmallYellow, x, cursor.y, PageText(row), layer);
}

// A title whose left edge stands at the anchor less half the board, and the
// rule under it.
void PageTitle(NetLayoutCursor& cursor, int32_t anchor, int32_t row, int32_t layer) {
    NetStack_Caption(cursor, NetBoard_Width(kBoardPageWidth), anchor, PageText(row), layer);
    NetStack_Separator(cursor, NetBoard_Width(kBoardPageWidth), layer);
}

// The rows' full height is their count times the row pitch. The bar gets the negated scroll offset
// and a length 20 less than the window. Its top is 20 + 270 = 290 whatever the cursor has reached,
// so a change to the gaps above the rows needs kBoardBarTop changed with it.
void PageBar(const NetPlayerList32& rows, int32_t x, int32_t layer) {
    const int32_t total = rows.Count() * NetPlayerList32::kRowPitch;
    if (!BoardPage_NeedsBar(rows.Count(), rows.VisibleHeight())) return;
    NetMenu_DrawScrollBarOpaque(x, kBoardPageY + kBoardBarTop, rows.VisibleHeight() - 20, -rows.Scroll(),
                                rows.VisibleHeight(), total, layer);
}

}  // namespace

// A list that fills its window exactly gets no bar: in a window five rows high, five entries need
// none and six do.
bool BoardPage_NeedsBar(int32_t entries, int32_t visible) { return entries * NetPlayerList32::kRowPitch > visible; }

void BoardPage_DrawFightersPlayed(NetPlayerList32& rows, const NetStatListEx& list, int32_t layer) {
    NetLayoutCursor cursor = PageStart();
    const int32_t width = NetBoard_Width(kHeaderWidth);
    // Header of three and the player's totals under it.
    NetStack_Space(cursor, kNetStackCaptionHeight);
    ColumnLabel(cursor, kLeftColumnX, kLeftColumnRow, layer);
    ColumnLabel(cursor, kNetBoardCentreX, kCentreColumnRow, layer);
    ColumnLabel(cursor, kRightColumnX, kRightColumnRow, layer);
    NetStack_Separator(cursor, width, layer);
    NetStack_Space(cursor, kHeaderGap);
    NetStack_Space(cursor, kNetStackCaptionHeight);
    // The three numbers share one line and use the x positions of their headings, so a column
    // moves as a whole. The right one is word2 of the totals' name entry, which
    // BoardRecord_FromLookup fills with the total count B.
    NetSmallCell([&](NetTextStyleRef& holder) {
        NetListCell_DrawUnsigned(holder, kLeftColumnX, cursor.y, uint32_t(list.words[0]), layer);
        NetListCell_DrawUnsigned(holder, kNetBoardCentreX, cursor.y, list.own.value2, layer);
        NetListCell_DrawUnsigned(holder, kRightColumnX, cursor.y, uint32_t(list.own.name.word2), layer);
        return 0;
    });
    // Two gaps of 32 put 64 between the totals and the second header.
    NetStack_Space(cursor, kRowGap);
    NetStack_Space(cursor, kRowGap);
    // Header of four over the rows.
    NetStack_Space(cursor, kNetStackCaptionHeight);
    NetCaption_DrawLeft(kNetLookSmallYellow, NetBoard_Left(kHeaderWidth), cursor.y, PageText(kBlockTitleRow), layer);
    ColumnLabel(cursor, kFirstLabelX, kSectionLabelRow, layer);
    ColumnLabel(cursor, kMiddleLabelX, kMiddleLabelRow, layer);
    ColumnLabel(cursor, kRightLabelX, kRightLabelRow, layer);
    NetStack_Separator(cursor, width, layer);
    NetStack_Space(cursor, kHeaderGap);
    NetStack_PlayerRows(cursor, rows, layer);
    // This page spans the wider header board, so its bar has an x of its own instead of the right
    // column of the 700 wide page.
    PageBar(rows, kBoardRecordBarX, layer);
}

void BoardPage_DrawOpponents(NetPlayerRow& chooser, int32_t chosen, NetPlayerList32& rows, int32_t layer) {
    NetLayoutCursor cursor = PageStart();
    PageTitle(cursor, kNetStackCaptionAnchor, kChooserTitleRow, layer);
    NetStack_Space(cursor, kChooserGap);
    // The chosen row should be the one the opponent list was built for; otherwise the chooser
    // names one fighter above another's results.
    NetStack_ChooserLine(cursor, chooser, chosen, layer);
    NetStack_Space(cursor, kChooserGap);
    // The second title has its own anchor, so it need not start at the same x as the first.
    PageTitle(cursor, kNetStackSecondCaptionAnchor, kOpponentsTitleRow, layer);
    NetStack_PlayerRows(cursor, rows, layer);
    PageBar(rows, NetBoard_RightColumn(kBoardPageWidth), layer);
}

void BoardPage_DrawCounters(NetPlayerList32& rows, const NetStatList& list, int32_t layer) {
    NetLayoutCursor cursor = PageStart();
    NetStack_CentredCaption(cursor, PageText(kCounterTitleRow), layer);
    NetStack_Separator(cursor, NetBoard_Width(kBoardPageWidth), layer);
    NetStack_Space(cursor, kPlayerCountGap);
    // The count is the header counter that ClearFor stored when the list was built. Rows and list
    // must therefore belong to the same counter kind, or the number won't match the characters
    // below it.
    NetStack_CentredCount(cursor, uint32_t(list.word), layer);
    NetStack_Space(cursor, kRowGap);
    NetStack_CaptionCountLine(cursor, layer);
    NetStack_Separator(cursor, NetBoard_Width(kBoardPageWidth), layer);
    NetStack_PlayerRows(cursor, rows, layer);
    PageBar(rows, NetBoard_RightColumn(kBoardPageWidth), layer);
}

void BoardPage_DrawActivity(NetActivityPanel& sheet, int32_t scroll, int32_t layer) {
    NetLayoutCursor cursor = PageStart();
    PageTitle(cursor, kNetStackCaptionAnchor, kActivityTitleRow, layer);
    // Scrolled before it is drawn, so the sheet appears at the offset passed for this frame.
    sheet.ScrollTo(scroll);
    NetStack_ActivitySheet(cursor, sheet, kBoardPageY, layer);
}
