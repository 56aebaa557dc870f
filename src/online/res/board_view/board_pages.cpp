#include "online/res/board_view/board_pages.h"

#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/rows/value_cells.h"
#include "online/ui/net_font.h"

namespace {

constexpr int32_t kSectionLabelRow = 45, kMiddleLabelRow = 51, kRightLabelRow = 55;
constexpr int32_t kLeftColumnRow = 46, kCentreColumnRow = 50, kRightColumnRow = 49;
constexpr int32_t kBlockTitleRow = 21;
constexpr int32_t kChooserTitleRow = 56, kOpponentsTitleRow = 57;
constexpr int32_t kCounterTitleRow = 46;
constexpr int32_t kActivityTitleRow = 74;
constexpr int32_t kFirstLabelX = 625, kMiddleLabelX = 795, kRightLabelX = 965;
constexpr int32_t kLeftColumnX = 390, kCentreX = 640, kRightColumnX = 890;
constexpr int32_t kRuleHeight = 8;
constexpr int32_t kHeaderWidth = 1000;
constexpr int32_t kLabelLine = 18;
constexpr int32_t kRowGap = 32;

const char* PageText(int32_t row) { return g_NetMenuRes.Text(kNetRankingText, row); }

int32_t RuleWidth(int32_t pageWidth) { return 3 * pageWidth / 4 + 50; }

// One yellow small text, centred on x or from x.
void PageLabel(int32_t x, int32_t y, int32_t row, bool centred, int32_t layer) {
    NetTextStyle style;
    style.SetSmallYellow();
    style.Apply();
    const char* text = PageText(row);
    if (centred)
        NetFont_DrawTextCentred(x, y, text ? text : "", layer);
    else
        NetFont_DrawTaggedText(x, y, text, layer);
    style.Restore();
}

void PageRule(BoardLayoutCursor& cursor, int32_t pageWidth, int32_t layer) {
    cursor.Advance(kRuleHeight);
    NetMenu_DrawSeparatorCentred(kCentreX, cursor.y, RuleWidth(pageWidth), layer);
}

// A title whose left edge stands at `edge` less half the rule.
void PageTitle(BoardLayoutCursor& cursor, int32_t edge, int32_t row, int32_t layer) {
    cursor.Advance(kLabelLine);
    PageLabel(edge - RuleWidth(kBoardPageWidth) / 2, cursor.y, row, false, layer);
    PageRule(cursor, kBoardPageWidth, layer);
}

void PageBar(const NetPlayerList32& rows, int32_t x, int32_t layer) {
    const int32_t total = rows.Count() * NetPlayerList32::kRowPitch;
    if (!BoardPage_NeedsBar(rows.Count(), rows.VisibleHeight())) return;
    NetMenu_DrawScrollBarOpaque(x, kBoardPageY + kBoardBarTop, rows.VisibleHeight() - 20, -rows.Scroll(),
                                rows.VisibleHeight(), total, layer);
}

}  // namespace

void BoardLayoutCursor::Start(int32_t pageX, int32_t pageY) {
    x = pageX;
    y = pageY + kBoardPageTop;
    lineHeight = 0;
}

int32_t BoardPage_BarX(int32_t pageWidth) { return pageWidth / 2 + 565; }

bool BoardPage_NeedsBar(int32_t entries, int32_t visible) { return entries * NetPlayerList32::kRowPitch > visible; }

void BoardPage_DrawFightersPlayed(NetPlayerList32& rows, const NetStatListEx& list, int32_t layer) {
    BoardLayoutCursor cursor;
    cursor.Start(kBoardPageX, kBoardPageY);
    // Header of three and the player's totals under it.
    cursor.Advance(kLabelLine);
    PageLabel(kLeftColumnX, cursor.y, kLeftColumnRow, true, layer);
    PageLabel(kCentreX, cursor.y, kCentreColumnRow, true, layer);
    PageLabel(kRightColumnX, cursor.y, kRightColumnRow, true, layer);
    PageRule(cursor, kHeaderWidth, layer);
    cursor.Advance(5);
    cursor.Advance(kLabelLine);
    NetSmallCell([&](NetTextStyleRef& holder) {
        NetListCell_DrawUnsigned(holder, kLeftColumnX, cursor.y, uint32_t(list.words[0]), layer);
        NetListCell_DrawUnsigned(holder, kCentreX, cursor.y, list.own.value2, layer);
        NetListCell_DrawUnsigned(holder, kRightColumnX, cursor.y, uint32_t(list.own.name.word2), layer);
        return 0;
    });
    cursor.Advance(kRowGap);
    cursor.Advance(kRowGap);
    // Header of four over the rows.
    cursor.Advance(kLabelLine);
    PageLabel(kCentreX - (3 * kHeaderWidth / 4) / 2, cursor.y, kBlockTitleRow, false, layer);
    PageLabel(kFirstLabelX, cursor.y, kSectionLabelRow, true, layer);
    PageLabel(kMiddleLabelX, cursor.y, kMiddleLabelRow, true, layer);
    PageLabel(kRightLabelX, cursor.y, kRightLabelRow, true, layer);
    PageRule(cursor, kHeaderWidth, layer);
    cursor.Advance(5);
    cursor.Advance(NetPlayerList32::kRecordHeight);
    rows.Draw(kBoardRowsX, cursor.y, layer);
    PageBar(rows, kBoardRecordBarX, layer);
}

void BoardPage_DrawOpponents(NetPlayerRow& chooser, int32_t chosen, NetPlayerList32& rows, int32_t layer) {
    BoardLayoutCursor cursor;
    cursor.Start(kBoardPageX, kBoardPageY);
    PageTitle(cursor, 670, kChooserTitleRow, layer);
    cursor.Advance(10);
    cursor.Advance(48);
    NetPlayerRow_DrawIcons(chooser, kCentreX, cursor.y, chosen, layer);
    cursor.Advance(10);
    PageTitle(cursor, 730, kOpponentsTitleRow, layer);
    cursor.Advance(NetPlayerList32::kCountHeight);
    rows.DrawCentred(kCentreX, cursor.y, layer);
    PageBar(rows, BoardPage_BarX(kBoardPageWidth), layer);
}

void BoardPage_DrawCounters(NetPlayerList32& rows, const NetStatList& list, int32_t layer) {
    BoardLayoutCursor cursor;
    cursor.Start(kBoardPageX, kBoardPageY);
    cursor.Advance(kLabelLine);
    PageLabel(kCentreX, cursor.y, kCounterTitleRow, true, layer);
    PageRule(cursor, kBoardPageWidth, layer);
    cursor.Advance(15);
    cursor.Advance(kLabelLine);
    NetSmallCell([&](NetTextStyleRef& holder) {
        return NetListCell_DrawUnsigned(holder, kCentreX, cursor.y, uint32_t(list.word), layer);
    });
    cursor.Advance(kRowGap);
    cursor.Advance(kLabelLine);
    NetCharaNameRow::DrawHeader(cursor.y, layer);
    PageRule(cursor, kBoardPageWidth, layer);
    cursor.Advance(NetPlayerList32::kNameHeight);
    rows.Draw(kBoardRowsX, cursor.y, layer);
    PageBar(rows, BoardPage_BarX(kBoardPageWidth), layer);
}

void BoardPage_DrawActivity(NetActivityPanel& sheet, int32_t scroll, int32_t layer) {
    BoardLayoutCursor cursor;
    cursor.Start(kBoardPageX, kBoardPageY);
    PageTitle(cursor, 670, kActivityTitleRow, layer);
    cursor.Advance(NetActivityPanel::kWindowHeight);
    sheet.ScrollTo(scroll);
    sheet.Draw(kBoardActivityX, cursor.y, kBoardPageY, layer);
}
