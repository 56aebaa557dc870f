/*
 * Draws the rows and column headers of the ranking and replay boards cell by cell along a shared
 * layout cursor. SetUp supplies the cursor, BeginPage or BeginVersus puts it at the row's left
 * edge, and the column cells then step it by their width and draw inside that column, with
 * AdvanceGap between them. The headers take matching steps, so the captions stand over their
 * columns. The font channels are shared state, so each cell sets its style just before drawing and
 * puts the defaults back. NetList_DrawRankAndNameCells works without a cursor, from the global
 * page kind.
 */
#include "online/rows/list_row.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "gfx/draw_list.h"
#include "online/res/board_loader.h"
#include "online/res/list_row_layout.h"
#include "online/res/resource_record.h"
#include "online/rows/list_captions.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"
#include "online/ui/net_player_text.h"
#include "playercard/card/player_board.h"
#include "scene/net_points_number.h"

// Has to be set before NetList_DrawRankAndNameCells, which places its texts by it. The NetListRow
// methods take the page kind as an argument instead.
int32_t g_NetRankingPageKind = 0;

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr int32_t kPictureRise = 23;
constexpr int32_t kIdRise = 13;
constexpr int32_t kCardRise = 11;
constexpr int32_t kRecordUnit = 4;
// DrawNameCell passes this on ranking pages too, so its picture stands one pixel higher than one
// from DrawPictureCellStep.
constexpr int32_t kVersusPictureOffset = -1;
constexpr int32_t kCardRelationMirrored = 1;
constexpr int32_t kCardRelationPlain = 2;
// The winner mark's cell on the online icon sheet and where it stands.
constexpr int32_t kWinnerMarkU = 80, kWinnerMarkV = 128, kWinnerMarkW = 48, kWinnerMarkH = 24;
constexpr int32_t kWinnerMarkRise = 30;
constexpr int32_t kWinnerMarkLayer = 110;

// Alpha goes in the top byte over white: 128 gives 0x80FFFFFF. Without the clamp, 300 would lose
// its high bit in the shift and come out as 0x2C instead of 0xFF.
uint32_t WithAlpha(int32_t alpha) { return uint32_t(std::clamp(alpha, 0, 255)) << 24 | 0xFFFFFFu; }

// The list style of the number channel for one draw, and back after.
void BeginNumberStyle(bool grouping) {
    NetFont_SetNumberFont(NetList_NumberFont());
    NetFont_SetNumberSize(kNetListTextSize);
    NetFont_SetNumberColour(kNetListDigitsColour);
    NetFont_SetGrouping(grouping);
}
// Puts back fixed defaults, not the style found before, so Begin and End pairs of the same channel
// cannot be nested.
void EndNumberStyle() {
    NetFont_SetGrouping(false);
    NetFont_SetNumberColour(kOpaqueWhite);
    NetFont_SetNumberScale(100, 100);
    NetFont_SetNumberFont(0);
}

// The same for the text channel.
void BeginTextStyle() {
    NetFont_SetFont(NetList_NumberFont());
    NetFont_SetDrawSize(kNetListTextSize);
    NetFont_SetColour(kNetListDigitsColour);
}
void EndTextStyle() {
    NetFont_SetColour(kOpaqueWhite);
    NetFont_SetScale(100, 100);
    NetFont_SetFont(0);
}

void DrawRank(int32_t right, int32_t y, int32_t rank) {
    // A negative rank draws nothing, while 0 is drawn as a number.
    if (rank < 0) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", rank);
    BeginNumberStyle(false);
    // Measured inside the style, because the width depends on its font and size. With the right
    // edge at 400 and a text 30 wide, drawing starts at 370.
    NetFont_DrawNumberText(right - NetFont_MeasureNumberText(text), y, text, kNetListTextLayer);
    EndNumberStyle();
}

}  // namespace

// The own row has one card whatever the side, and a side other than 1 counts as side 0. The sum is
// 64-bit so that a large row cannot overflow before the range check turns it into -1.
int32_t NetListRow_CardSlot(int32_t row, int32_t side) {
    if (row == kNetOwnRow) return kNetOwnRowCard;
    const int64_t slot = int64_t(row) + (side == 1 ? kNetRowCardSide1 : kNetRowCardSide0);
    return slot >= 0 && slot < kNetItemBoards ? int32_t(slot) : -1;
}

// Releases first, which also sets alpha back to 255, so a caller's alpha must be set after this.
// The cursor is borrowed and must outlive its use here.
void NetListRow::SetUp(CNetworkListMenuVisual* visual, NetLayoutCursor* cursor) {
    Release();
    cursor_ = cursor;
    layout.SetLayout(kNetRankingLayoutPages, visual);
}

// Without a cursor the cells draw nothing until the next SetUp. The row, gap and versus flag keep
// their values until the next Begin call.
void NetListRow::Release() {
    alpha = 255;
    cursor_ = nullptr;
    layout.Clear();
    for (auto& side : pictures_)
        for (NetCharaImage& picture : side) picture.Release();
}

// On false the cursor and row stay as they were. The cells check only for a cursor, so the caller
// must skip them, or they would carry on from the row before.
bool NetListRow::BeginPage(int32_t pageKind, int32_t row) {
    if (!cursor_ || !NetListLayout_IsPageKind(pageKind)) return false;
    *cursor_ = NetLayoutCursor{};
    cursor_->x = NetListLayout_PageLeft(pageKind);
    row_ = row;
    gap_ = NetListLayout_PageGap(pageKind);
    versus_ = false;
    return true;
}

bool NetListRow::BeginVersus(int32_t row) {
    if (!cursor_) return false;
    *cursor_ = NetLayoutCursor{};
    cursor_->x = NetListLayout_VersusLeft();
    row_ = row;
    // The versus flag set with this gap changes where DrawPictureCell and DrawNameCell put the
    // picture and the id.
    gap_ = kNetWideGap;
    versus_ = true;
    return true;
}

void NetListRow::AdvanceGap() {
    if (cursor_) cursor_->StepColumn(gap_);
}

int32_t NetListRow::TextY() const { return NetListLayout_GetTextY(row_); }

NetCharaImage& NetListRow::Picture(int32_t side) {
    // The own row and rows past the list share the last picture. The side is not checked here;
    // DrawPictureCell does that before calling.
    const int32_t index = row_ == kNetOwnRow || row_ < 0 || row_ >= kNetOwnRowPicture ? kNetOwnRowPicture : row_;
    return pictures_[size_t(side)][size_t(index)];
}

// Moves the shared cursor and sets the row to 0, so a row drawn afterwards needs its own
// BeginPage. On page 0 the steps are rank, 100, 258, 100 and value, the same total as PageWidth.
void NetListRow::DrawPageHeader(int32_t pageKind) {
    if (!BeginPage(pageKind, 0)) return;
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnRank));
    NetListCaption_DrawRight(cursor_->Right(), kNetHeaderY, NetListCaption_Text(kNetCaptionRank));
    AdvanceGap();
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnNameArea));
    NetListCaption_DrawCentre(cursor_->Centre(), kNetHeaderY, NetListCaption_Text(kNetCaptionName));
    AdvanceGap();
    // Indexed by NetHeaderColumn, so the order must follow that enum. Columns 5, 8 and 11 share
    // the count caption.
    static const int32_t kCaptionOfColumn[kNetHeaderColumns] = {
        kNetCaptionRank,         kNetCaptionNameB,   kNetCaptionNameB,      kNetCaptionName,      kNetCaptionPage0Value,
        kNetCaptionCount,        kNetCaptionSecondScore, kNetCaptionPercent, kNetCaptionCount,     kNetCaptionPage4Value,
        kNetCaptionTime,         kNetCaptionCount,   kNetCaptionDate,       kNetCaptionSideA};
    const int32_t* columns = NetListLayout_PageValueColumns(pageKind);
    for (int32_t i = 0; columns[i] >= 0; ++i) {
        // Only between columns: three columns get two gaps, as PageValuesWidth counts them.
        if (i > 0) cursor_->StepColumn(kNetNarrowGap);
        cursor_->StepColumn(NetListLayout_ColumnWidth(columns[i]));
        NetListCaption_DrawCentre(cursor_->Centre(), kNetHeaderY, NetListCaption_Text(kCaptionOfColumn[columns[i]]));
    }
}

void NetListRow::DrawVersusHeader() {
    if (!BeginVersus(0)) return;
    // One step covers both name areas and the "vs" column, so its centre is the middle of the
    // "vs".
    cursor_->StepColumn(NetListLayout_VersusNameAreaWidth());
    NetListCaption_DrawVersusHeader(cursor_->Centre(), kNetHeaderY);
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnDate));
    NetListCaption_DrawCentre(cursor_->Centre(), kNetHeaderY, NetListCaption_Text(kNetCaptionDate));
}

void NetListRow::DrawNumberCell(int32_t rank) {
    if (!cursor_) return;
    // The column is stepped even when DrawRank draws nothing, so the cells after it keep their
    // place.
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnRank));
    DrawRank(cursor_->Right(), TextY(), rank);
}

// Draws at the cursor without stepping it. Other sides are turned away because the side indexes
// the picture array.
void NetListRow::DrawPictureCell(int32_t side, int32_t chara, const NetMemberSlotParam& colour, int32_t yOffset) {
    if (!cursor_ || (side != 0 && side != 1)) return;
    NetCharaImage& picture = Picture(side);
    picture.Load(chara, colour);
    const int32_t y = NetListLayout_GetRowMiddle(row_) + yOffset - kPictureRise;
    // The versus row gives its pictures no width: side A's stands at the
    // end of its name area, side B's at the front of its own, so the "vs"
    // between them and the ids stay clear.
    int32_t x = cursor_->Left();
    // With the left edge at 500, side A's face covers 464 to 496 and side B's 504 to 536.
    if (versus_) x += side == 0 ? -(kNetFacePicture + kNetNameLead) : kNetNameLead;
    picture.DrawWithPalette(x, y, side, WithAlpha(alpha), kNetListTextLayer);
    // DrawIconCell centres the winner mark on this, so the mark has to be drawn after the winner's
    // picture and before another one.
    lastPictureCentre_ = x + kNetFacePicture / 2;
}

void NetListRow::DrawPictureCellStep(int32_t side, int32_t chara, const NetMemberSlotParam& colour) {
    if (!cursor_) return;
    cursor_->StepColumn(NetListLayout_NameGap());
    DrawPictureCell(side, chara, colour, 0);
}

// Steps the name column even without a player, and the card is still drawn if its slot is ready.
// The id is drawn only for a player marked present.
void NetListRow::DrawNameCell(int32_t side, int32_t chara, const NetMemberSlotParam& colour, bool mirror,
                              const NetPlayerRef* player, bool withPicture, bool fit) {
    if (!cursor_) return;
    if (withPicture) {
        cursor_->StepColumn(NetListLayout_NameGap());
        DrawPictureCell(side, chara, colour, kVersusPictureOffset);
    }
    // The lead is a step of its own, so the cursor's left edge is then the start of the 254 pixel
    // name column.
    cursor_->StepColumn(kNetNameLead);
    cursor_->StepColumn(kNetNameColumn);
    const int32_t middle = NetListLayout_GetRowMiddle(row_);
    NetFont_SetFont(NetList_NumberFont());
    NetFont_SetDrawSize(kNetListTextSize);
    if (player && player->present) {
        if (fit) {
            // A long id is squeezed into the name sample's width.
            const int32_t sample = NetListLayout_MeasureNameSample();
            const int32_t id = NetMenu_MeasureAccountId(&player->idRef.accountId);
            // Only the horizontal scale shrinks: a sample of 200 and an id of 250 at scale 60 give
            // 48. Both are measured in the same font and size, so they compare directly, and the
            // division rounds down.
            if (id > sample && id > 0) NetFont_SetScale(sample * NetFont_GetScaleY() / id, NetFont_GetScaleY());
        }
        // The picture takes no width of its own, so the mark and the id
        // move past it rather than under it.
        const bool pictureInFront = withPicture || (versus_ && side == 1);
        // The 4 pixel lead is already stepped, so the id moves 44, not 48. If the name area starts
        // at 296, the column starts at 300 and the id at 344.
        const int32_t idX = cursor_->Left() + (pictureInFront ? kNetPictureColumn - kNetNameLead : 0);
        NetMenu_DrawPlatformIconAndId(idX, middle - kIdRise, *player, uint32_t(alpha), kNetListTextLayer);
    }
    NetFont_SetScale(100, 100);
    NetFont_SetFont(0);
    const int32_t slot = NetListRow_CardSlot(row_, side);
    if (slot < 0 || !g_NetItemBoards.IsReady(slot)) return;
    CPlayerBoard* card = g_NetItemBoards.Card(slot);
    // DrawItem draws the card from these fields, so they are filled on each draw before the call.
    card->posX = cursor_->Left();
    card->posY = middle - kCardRise;
    card->layer = kNetListTextLayer;
    card->accountId = player ? player->idRef.accountId : 0;
    card->relation = mirror ? kCardRelationMirrored : kCardRelationPlain;
    card->alpha = alpha;
    g_NetItemBoards.DrawItem(slot);
}

// The width comes in ready-made because measuring a column resets the scales to 100 %, which would
// undo the list size if done after BeginNumberStyle. The text is measured with grouping already
// set, so its separators count. An align other than right centres it.
void NetListRow::NumberCell(int32_t width, const char* text, int32_t align, bool grouping) {
    if (!cursor_) return;
    cursor_->StepColumn(width);
    BeginNumberStyle(grouping);
    const int32_t textWidth = NetFont_MeasureNumberText(text);
    const int32_t x = align == kNetAlignRight ? cursor_->Right() - textWidth : cursor_->Centre() - textWidth / 2;
    NetFont_DrawNumberText(x, TextY(), text, kNetListTextLayer);
    EndNumberStyle();
}

// Takes page 3's column, which is as wide as page 6's, so it fits both pages.
void NetListRow::DrawCountCell(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", NetNum_Clamp3(value));
    NumberCell(NetListLayout_ColumnWidth(kNetColumnPage3Count), text, kNetAlignCentre, false);
}

void NetListRow::DrawSmallNumberCell(uint32_t value) { DrawCountCell(value); }

// The first and second score columns are equally wide, so this cell serves for both.
void NetListRow::DrawScoreCell(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", NetNum_Clamp6(value));
    NumberCell(NetListLayout_ColumnWidth(kNetColumnScore), text, kNetAlignCentre, true);
}

void NetListRow::DrawDifferenceCell(int32_t a, int32_t b) {
    // Worked out wide: a smaller a shows 0, not a wrapped-round cap.
    const int64_t difference = std::clamp<int64_t>(NetNum_Difference(a, b), 0, kNetCap6);
    // Goes through the score cell, so it takes the same column and grouping.
    DrawScoreCell(uint32_t(difference));
}

// Sets both channels, since the percent and its unit may use either. The unit and the edges are
// shared state too: they go back to the percent unit and to edges on, whatever they were before.
void NetListRow::DrawRecordCell(uint32_t total, uint32_t part) {
    if (!cursor_) return;
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnPercent));
    BeginNumberStyle(false);
    BeginTextStyle();
    NetUnit_SetCurrentUnit(kRecordUnit);
    NetFont_SetEdge(false);
    NetFont_SetNumberEdge(false);
    NetUnit_DrawPercentUnitCentred(cursor_->Centre(), TextY(), total, part, kNetListTextLayer);
    NetFont_SetEdge(true);
    NetFont_SetNumberEdge(true);
    NetUnit_SetCurrentUnit(kNetPercentUnit);
    EndTextStyle();
    EndNumberStyle();
}

void NetListRow::DrawTimeCell(int32_t frames) {
    if (!cursor_) return;
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnTime));
    BeginNumberStyle(false);
    // The column is as wide as the widest time, but the text is placed by its own width, so times
    // of different lengths end at the same x.
    NetTime_DrawFrames(cursor_->Right() - NetTime_MeasureFrames(frames), TextY(), frames);
    EndNumberStyle();
}

void NetListRow::DrawBigNumberCell(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, NetNum_Clamp11(value));
    // Right-aligned, unlike the count and score cells, so that the digits of one row stand under
    // those of another.
    NumberCell(NetListLayout_ColumnWidth(kNetColumnPage4Value), text, kNetAlignRight, true);
}

void NetListRow::DrawDigitsCell(int32_t value) {
    if (!cursor_) return;
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnPage0Value));
    // The points drawing is given its colour and layer directly, so no list style is set around
    // it.
    NetMenu_DrawPointsRight(cursor_->Right(), TextY(), value, kOpaqueWhite, kNetListTextLayer);
}

void NetListRow::DrawDateCell(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute) {
    if (!cursor_) return;
    cursor_->StepColumn(NetListLayout_ColumnWidth(kNetColumnDate));
    BeginTextStyle();
    NetTime_DrawDateTime(cursor_->Left(), TextY(), year, month, day, hour, minute);
    EndTextStyle();
}

// The width is taken before the text style is set; taken inside it, it would be measured at 18
// pixels and the cells after would move. At a row height of 60 the text stands 28 below the row's
// top, 7 lower than the other texts.
void NetListRow::DrawCaptionCellStep() {
    if (!cursor_) return;
    cursor_->StepColumn(NetListLayout_CaptionWidth());
    BeginTextStyle();
    NetFont_DrawTaggedText(cursor_->Left(), NetListLayout_GetCellTop(row_) + NetListLayout_GetRowHeight() - 32,
                           NetListCaption_Text(kNetCaptionVersus), kNetListTextLayer);
    EndTextStyle();
}

// Uses the centre the last DrawPictureCell left and does not step the cursor. A centre of 520 puts
// the 48 pixel mark at 496; at a row height of 60 its top is the row's top. Nothing is drawn
// without the icon sheet.
void NetListRow::DrawIconCell() {
    const DxTexHandle sheet = g_NetMenuRes.texIconSheet[0];
    if (!cursor_ || !sheet) return;
    const int32_t top = NetListLayout_GetCellTop(row_) + NetListLayout_GetRowHeight() / 2 - kWinnerMarkRise;
    DrawList_AddTexRect(nullptr, sheet, lastPictureCentre_ - kWinnerMarkW / 2, top, kWinnerMarkW, kWinnerMarkH,
                        kWinnerMarkU, kWinnerMarkV, kWinnerMarkW, kWinnerMarkH, kOpaqueWhite, 0, kWinnerMarkLayer, 100);
}

void NetList_DrawRankAndNameCells(int32_t row, int32_t rank, const char* name) {
    const int32_t kind = g_NetRankingPageKind;
    if (!NetListLayout_IsPageKind(kind)) return;
    // Works out the rank column's right edge as a row's first step does, so these cells line up
    // with the page header.
    const int32_t rankRight = NetListLayout_PageLeft(kind) + NetListLayout_ColumnWidth(kNetColumnRank);
    const int32_t y = NetListLayout_GetTextY(row);
    DrawRank(rankRight, y, rank);
    // A player's name shows as typed.
    const NetLiteralSwitches before = NetFont_LiteralSwitches();
    NetFont_SetLiteralMode(true);
    NetFont_SetDrawSize(kNetListTextSize);
    // The name starts one page gap after the rank, without the 4 pixel lead that DrawNameCell
    // adds.
    NetFont_DrawTaggedText(rankRight + NetListLayout_PageGap(kind), y, name, kNetListTextLayer);
    NetFont_SetScale(100, 100);
    NetFont_SetLiteralSwitches(before);
}
