/*
 * Lays out a board by moving a shared cursor first and drawing second, so positions come out the
 * same whether or not anything is drawn. Stack items open a new line; cells then move across that
 * line and take its y and height from the cursor, so a line must be opened before its cells. Cells
 * that draw counts or names switch the global text and number lists to the board's own list for
 * the length of the call.
 */
#include "online/ui/profile_stack/profile_stack.h"

#include <array>

#include "gfx/draw_list.h"
#include "online/res/resource_record.h"
#include "online/rows/caption_texts.h"
#include "online/rows/chara_image.h"
#include "online/rows/value_cells.h"
#include "online/screens/profile/activity_panel.h"
#include "online/screens/profile/chara_list_panel.h"
#include "online/screens/profile/chara_list_rows.h"
#include "online/ui/net_font.h"
#include "online/ui/net_number_text.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
// The separator strip's cell of the icon sheet.
constexpr int32_t kStripU = 0, kStripV = 160, kStripW = 256, kStripH = 8;
constexpr int32_t kPictureRise = 24;

// The two tables are read in pairs: index i in both is one place, so entry 0 is (910, 540) and
// entry 10 is (83, 383). Reordering one means reordering the other.
constexpr std::array<int32_t, kNetPairPlaces> kPairX = {910, 1010, 640, 583, 501, 444, 362, 305, 222, 166, 83};
constexpr std::array<int32_t, kNetPairPlaces> kPairY = {540, 540, 483, 402, 458, 377, 433, 352, 408, 327, 383};

// The cursor holds the top and height of the current line, not of the next. From y 100 and height
// 8, a step of 18 gives y 108 and height 18, and the following item starts at 126. After the last
// item the stack's bottom is therefore y + height.
void LineStep(NetLayoutCursor& cursor, int32_t height) {
    cursor.y += cursor.height;
    cursor.height = height;
}

// Depends on the height left by the last line step, so the same cell sits lower in a taller line.
int32_t LineMiddle(const NetLayoutCursor& cursor) { return cursor.y + cursor.height / 2; }

// Items test this only after their cursor step; returning before the step would make the measured
// height differ from the drawn one.
bool Drawn(int32_t layer) { return layer >= 0; }

// The small style with digits grouped, while the scope lasts.
struct SmallCountStyle {
    // Has to be held in a named local: a temporary would be destroyed before the number is drawn.
    SmallCountStyle() {
        style.SetSmall();
        style.SetGroupingValue(true);
        style.Apply();
    }
    NetTextStyle style;
};

// The text and number channels drawing into the board's list while the
// scope lasts.
class BoardListScope {
public:
    // The current lists are saved in the initialisers, before the body replaces them, so scopes
    // can nest and each puts back what it found.
    explicit BoardListScope(DxDrawList* list)
        : text_(g_NetFontState.textDrawList), number_(g_NetFontState.numberDrawList) {
        NetFont_SetDrawList(list);
        NetFont_SetNumberDrawList(list);
    }
    ~BoardListScope() {
        NetFont_SetDrawList(text_);
        NetFont_SetNumberDrawList(number_);
    }
    // A copy would put the saved lists back a second time, at its own end.
    BoardListScope(const BoardListScope&) = delete;
    BoardListScope& operator=(const BoardListScope&) = delete;

private:
    DxDrawList* text_;
    DxDrawList* number_;
};

// The style is only linked for the measurement, not applied. It is declared before the holder, so
// it outlives the holder that points at it.
int32_t CountSampleWidth() {
    NetTextStyle small;
    small.SetSmall();
    NetTextStyleRef holder;
    holder.Link(&small);
    return NetStyledCell_MeasureCountSample(holder);
}

void CaptionCell(NetBoardCells& cells, int32_t width, const char* text, int32_t layer) {
    cells.cursor.StepColumn(width);
    if (Drawn(layer)) NetCaption_DrawLeft(kNetLookSmallYellow, cells.cursor.Left(), cells.cursor.y, text, layer);
}

bool InPlaces(int32_t i) { return i >= 0 && i < kNetPairPlaces; }

int32_t Entry(const std::array<int32_t, kNetPairPlaces>& table, int32_t i) { return InPlaces(i) ? table[size_t(i)] : 0; }
// Mirrors the index: 0 reads entry 10 and 10 reads entry 0.
int32_t EntryFromEnd(const std::array<int32_t, kNetPairPlaces>& table, int32_t i) {
    return InPlaces(i) ? table[size_t(kNetPairPlaces - 1 - i)] : 0;
}

}  // namespace

void NetStack_Separator(NetLayoutCursor& cursor, int32_t width, int32_t layer) {
    LineStep(cursor, kNetStackSeparatorHeight);
    const DxTexHandle sheet = g_NetMenuRes.texIconSheet[0];
    if (!Drawn(layer) || !sheet) return;
    // For a width value of 400 the board is 350 wide, so the strip runs from x 465 to 815.
    DrawList_AddTexRect(nullptr, sheet, kNetBoardCentreX - width / 2, cursor.y, width, kNetStackSeparatorHeight,
                        kStripU, kStripV, kStripW, kStripH, kWhite, 0, layer, 1);
}

// With width 350, anchor 670 puts the text at x 495 and anchor 730 at x 555.
void NetStack_Caption(NetLayoutCursor& cursor, int32_t width, int32_t anchor, const char* text, int32_t layer) {
    LineStep(cursor, kNetStackCaptionHeight);
    if (Drawn(layer)) NetCaption_DrawLeft(kNetLookSmallYellow, anchor - width / 2, cursor.y, text, layer);
}

void NetStack_CentredCaption(NetLayoutCursor& cursor, const char* text, int32_t layer) {
    LineStep(cursor, kNetStackCaptionHeight);
    if (Drawn(layer)) NetCaption_DrawCentred(kNetLookSmallYellow, kNetBoardCentreX, cursor.y, text, layer);
}

void NetStack_CentredCount(NetLayoutCursor& cursor, uint32_t count, int32_t layer) {
    LineStep(cursor, kNetStackCaptionHeight);
    if (!Drawn(layer)) return;
    const SmallCountStyle style;
    NetNum_Draw6Centred(kNetBoardCentreX, cursor.y, count, layer);
}

void NetStack_Space(NetLayoutCursor& cursor, int32_t height) { LineStep(cursor, height); }

void NetStack_ActivitySheet(NetLayoutCursor& cursor, NetActivityPanel& sheet, int32_t barY, int32_t layer) {
    LineStep(cursor, kNetStackActivityHeight);
    if (Drawn(layer)) sheet.Draw(kNetStackActivityX, cursor.y, barY, layer);
}

void NetStack_PlayerRows(NetLayoutCursor& cursor, NetPlayerList32& rows, int32_t layer) {
    // The height is asked for on each call, so a list that changes between measuring and drawing
    // shifts everything stacked below it.
    LineStep(cursor, rows.VisibleHeight());
    if (Drawn(layer)) rows.Draw(kNetStackRowsX, cursor.y, layer);
}

void NetStack_ChooserLine(NetLayoutCursor& cursor, NetPlayerRow& chooser, int32_t chosen, int32_t layer) {
    LineStep(cursor, kNetStackChooserHeight);
    if (Drawn(layer)) NetPlayerRow_DrawIcons(chooser, kNetBoardCentreX, cursor.y, chosen, layer);
}

void NetStack_CaptionCountLine(NetLayoutCursor& cursor, int32_t layer) {
    LineStep(cursor, kNetStackCaptionHeight);
    if (Drawn(layer)) NetCharaNameRow::DrawHeader(cursor.y, layer);
}

void NetCell_Gap(NetBoardCells& cells) { cells.cursor.StepColumn(kNetCellGap); }

void NetCell_CountUnder(NetBoardCells& cells, const char* caption, uint32_t count, int32_t layer) {
    cells.cursor.StepColumn(CountSampleWidth());
    if (!Drawn(layer)) return;
    // The column's width comes from the count sample, not from the caption. A caption 80 wide in a
    // column starting at 300 centres the count on x 340.
    const int32_t x = cells.cursor.Left() + NetCaption_Measure(kNetLookSmallYellow, caption) / 2;
    const BoardListScope list(cells.list);
    const SmallCountStyle style;
    NetNum_Draw6Centred(x, LineMiddle(cells.cursor), count, layer);
}

void NetCell_CharaName(NetBoardCells& cells, int32_t chara, int32_t layer) {
    cells.cursor.StepColumn(kNetCellCharaName);
    if (!Drawn(layer)) return;
    const BoardListScope list(cells.list);
    NetTextStyle small;
    small.SetSmall();
    NetTextStyleRef holder;
    holder.Link(&small);
    // The styled cell draws the name 9 pixels above the y it is given.
    NetStyledCell_DrawCharaName(holder, cells.cursor.Left(), LineMiddle(cells.cursor), chara, layer);
}

void NetCell_Picture(NetBoardCells& cells, NetCharaImage& picture, int32_t chara, const NetMemberSlotParam& setting,
                     int32_t layer) {
    cells.cursor.StepColumn(kNetCellPicture);
    if (!Drawn(layer)) return;
    // Loaded only when drawing, so a measuring pass leaves the picture object untouched. The draw
    // call takes the board's list directly and needs no list scope.
    picture.Load(chara, setting);
    picture.DrawWithPalette(cells.cursor.Left(), LineMiddle(cells.cursor) - kPictureRise, 0, kWhite, layer,
                            cells.list);
}

void NetCell_Caption(NetBoardCells& cells, const char* text, int32_t layer) {
    CaptionCell(cells, CountSampleWidth(), text, layer);
}

void NetCell_WideCaption(NetBoardCells& cells, const char* text, int32_t layer) {
    CaptionCell(cells, kNetCellWideCaption, text, layer);
}

int32_t NetCharaPairPanel_X(int32_t i) { return Entry(kPairX, i); }
int32_t NetCharaPairPanel_Y(int32_t i) { return Entry(kPairY, i); }
// Pair this with the y read from the end: index 0 gives x 83 and y 383, one place. Mixing it with
// the forward y would join two different places.
int32_t NetCharaPairPanel_XFromEnd(int32_t i) { return EntryFromEnd(kPairX, i); }
int32_t NetCharaPairPanel_YFromEnd(int32_t i) { return EntryFromEnd(kPairY, i); }
