/*
 * Draws the setting lists' rows, scroll bar and caption from what the owner passes in, and keeps
 * the cursors and the open state. Open sets state 1 and the next Update makes it 2; once the owner
 * sets 3, the next Update makes it 4. DrawRow picks one of four forms from the row's value, icon,
 * arrows and page count, and leaves the parts to its helpers. The font's text and number colours
 * are global state, so a helper that changes them puts them back. The scroll bar draws at layer +
 * 1, cursors at + 2, texts and arrows at + 3.
 */
#include "online/res/setting_list_panel.h"

#include <cstdio>

#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/res/frame_drawers.h"
#include "online/ui/net_font.h"
#include "scene/sys_window.h"

namespace {

constexpr int32_t kListOriginX = 440, kListOriginY = 90;
constexpr int32_t kListCaptionStyle = 3;
constexpr int32_t kListLabelX = 410, kListTextDrop = 135, kListTopLabelY = 115, kListNumberDrop = 138;
constexpr int32_t kListArrowDrop = 148, kListIconDrop = 130;
constexpr int32_t kListValueLeftArrow = 870, kListValueCentre = 990, kListValueRightArrow = 1110;
constexpr int32_t kListPageLeftArrow = 435, kListPageCentre = 510, kListPageRightArrow = 675;
constexpr int32_t kListPageCountCentre = 555;
constexpr int32_t kListIconGap = 32;
constexpr int32_t kListPageWordText = 61, kListPageSeparatorText = 26, kListPageNumberGap = 10;
constexpr int32_t kListScrollX = 790, kListScrollNarrow = 40, kListScrollDrop = 66;
constexpr int32_t kListScrollPitch = 44, kListScrollShorter = 20;

// The colour of a value or page count. It ignores the selection, unlike RowColour, which turns
// some kinds white on a selected row.
uint32_t ListKindRgb(int32_t colourKind) {
    switch (colourKind) {
    case 1:
    case 3: return kNetListPanelYellow;
    case 2:
    case 5: return kNetListPanelCyan;
    case 4: return kNetListPanelGrey;
    default: return 0xFFFFFFu;
    }
}

// Only the low 8 bits of alpha are used, so it has to stay within 0 to 255: 256 would come out as
// 0. Alpha 127 with the yellow gives 0x7FFFE800.
uint32_t ListWithAlpha(uint32_t rgb, int32_t alpha) { return uint32_t(alpha & 0xFF) << 24 | (rgb & 0xFFFFFFu); }

// A text that is not found becomes "", so the measuring in DrawPageCount never gets null.
const char* ListPlayerMatchText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchText, row);
    return text ? text : "";
}

int32_t ListTextY(int32_t row) { return kNetListPanelRowPitch * row + kListTextDrop; }

// The text in the colour; the colour the font had stays for the next text.
void ListText(int32_t atX, int32_t atY, const char* text, uint32_t colour, int32_t onLayer) {
    const uint32_t kept = g_NetFontState.textColour;
    NetFont_SetColour(colour);
    NetFont_DrawTaggedText(atX, atY, text ? text : "", onLayer);
    NetFont_SetColour(kept);
}

}  // namespace

NetListPanel::NetListPanel() {
    slide.solve = true;
    Reset();
}

// ReleaseCursors covers only the row cursors, so the top one is released here by itself.
NetListPanel::~NetListPanel() {
    ReleaseCursors();
    topCursor.Release();
}

// Also clears hasMoreRows, which is why Open stores its own flag only after Close has run.
void NetListPanel::ReleaseCursors() {
    for (NetOnOffCursor& cursor : rowCursors) cursor.Release();
    hasMoreRows = false;
}

// Leaves dim set, so a newly opened panel draws at half alpha until SetActive(true). The share is
// not cleared here; Open overwrites it.
void NetListPanel::Reset() {
    state = kind = 0;
    dim = true;
    x = y = pageCount = layer = 0;
    hasMoreRows = false;
    caption.Reset();
    captionId = 0;
    ReleaseCursors();
    slide.Reset();
}

void NetListPanel::Open(int32_t openKind, int32_t openPageCount, int32_t openLayer, float openShare,
                        int32_t openCaptionId, bool openHasMoreRows) {
    // Has to come first: Close resets nearly all the fields that the lines below fill in.
    Close();
    kind = openKind;
    pageCount = openPageCount;
    layer = openLayer;
    share = openShare;
    captionId = openCaptionId;
    hasMoreRows = openHasMoreRows;
    x = kListOriginX;
    y = kListOriginY;
    // Without the loaded pattern the cursors are not built, but the panel still opens and shows
    // its caption.
    if (g_NetMenuRes.patMenu.loaded) {
        CPaniData* pattern = &g_NetMenuRes.patMenu.data;
        for (NetOnOffCursor& cursor : rowCursors) cursor.Build(kNetOnOffMatch, pattern);
        topCursor.Build(kNetOnOffStart, pattern);
    }
    caption.Show(captionId, layer, true, kListCaptionStyle);
    state = 1;
}

void NetListPanel::StepCursors() {
    for (NetOnOffCursor& cursor : rowCursors) cursor.Update();
}

// Opening and closing last one call each, since FinishOpen and FinishClose move straight on to the
// next state. In states 0 and 4 only the caption is stepped.
void NetListPanel::Update() {
    caption.Update();
    switch (state) {
    case 1: FinishOpen(); break;
    case 2: StepCursors(); break;
    case 3: FinishClose(); break;
    default: break;
    }
}

void NetListPanel::FinishOpen() {
    StepCursors();
    caption.Update();
    state = 2;
}

void NetListPanel::FinishClose() {
    StepCursors();
    caption.Update();
    state = 4;
}

void NetListPanel::ShowCaption(int32_t messageId) { caption.Show(messageId, layer, true, kListCaptionStyle); }

// Kind 1 stays yellow when selected, while 2, 3, 4 and 5 turn white. A grey row (kind 4) at alpha
// 255, dim and not selected, gives 255 * 127 / 255 = 127, so 0x7F606060.
uint32_t NetListPanel::RowColour(int32_t alpha, int32_t colourKind, bool isSelected) const {
    uint32_t rgb = 0xFFFFFFu;
    switch (colourKind) {
    case 1: rgb = kNetListPanelYellow; break;
    case 2:
    case 5: rgb = isSelected ? 0xFFFFFFu : kNetListPanelCyan; break;
    case 3: rgb = isSelected ? 0xFFFFFFu : kNetListPanelYellow; break;
    case 4: rgb = isSelected ? 0xFFFFFFu : kNetListPanelGrey; break;
    default: break;
    }
    return ListWithAlpha(rgb, ColourAlpha(alpha));
}

void NetListPanel::DrawCursor(int32_t row, bool on) {
    // The window row is also the slot in rowCursors. A row outside 0 to 10 draws no cursor, which
    // keeps the index inside the array.
    if (row == 0) topCursor.DrawStart(on, CursorLayer());
    else if (row >= 1 && row < kNetListPanelRows) rowCursors[size_t(row)].DrawRow(row, on, CursorLayer());
}

// Only kind 1 colours the label; with the other kinds the label stays white and just the value
// shows the colour. The x is fixed, so a row's xOffset does not move its label.
void NetListPanel::DrawLabel(int32_t row, const char* label, int32_t colourKind, int32_t colourAlpha) {
    const uint32_t rgb = colourKind == 1 ? kNetListPanelYellow : 0xFFFFFFu;
    const int32_t atY = row == 0 ? kListTopLabelY : ListTextY(row);
    ListText(kListLabelX, atY, label, ListWithAlpha(rgb, colourAlpha), layer + 3);
}

void NetListPanel::DrawArrows(int32_t arrowKind, int32_t leftX, int32_t rightX, int32_t row, int32_t colourAlpha) {
    if (arrowKind < 1 || arrowKind > 4) return;
    const uint32_t white = ListWithAlpha(0xFFFFFFu, colourAlpha);
    const uint32_t grey = ListWithAlpha(kNetListPanelArrowGrey, colourAlpha);
    // Kinds 3 and 4 have a white left arrow, kinds 2 and 3 a white right one. Kind 2, a value at
    // its lower end, so gets grey on the left and white on the right.
    const uint32_t left = arrowKind >= 3 ? white : grey;
    const uint32_t right = arrowKind == 2 || arrowKind == 3 ? white : grey;
    // The dialog framework's page arrows: the left one ends at its x, the
    // right one starts at its x, both centred on the arrow line.
    const int32_t arrowY = kNetListPanelRowPitch * row + kListArrowDrop - kSysWinArrowSize / 2;
    SysWin_DrawArrowLeft(leftX - kSysWinArrowSize, arrowY, left, layer + 3);
    SysWin_DrawArrowRight(rightX, arrowY, right, layer + 3);
}

// Kinds 2 to 11 become sprites 0 to 9 and kinds 12 to 14 become arrow icons 1 to 3; others draw
// nothing. It takes the row's undimmed alpha and halves it itself, so passing an already dimmed
// one would dim it twice.
void NetListPanel::DrawValueIcon(int32_t alpha, int32_t atX, int32_t row, int32_t iconKind) {
    const uint32_t colour = ListWithAlpha(0xFFFFFFu, dim ? alpha / 2 : alpha);
    const int32_t atY = kNetListPanelRowPitch * row + kListIconDrop;
    if (iconKind >= 2 && iconKind <= 11) NetMenu_DrawIconSprite(atX, atY, iconKind - 2, colour, layer + 3);
    else if (iconKind >= 12 && iconKind <= 14) NetMenu_DrawArrowIcon(atX, atY, iconKind - 11, colour, layer + 3);
}

void NetListPanel::DrawValue(const NetListPanelRow& r, uint32_t colour) {
    const char* text = r.value ? r.value : "";
    const NetLiteralSwitches kept = NetFont_LiteralSwitches();
    // Switched on before measuring, so that the width is taken in the same mode the text is drawn
    // in.
    if (r.literalValue) NetFont_SetLiteralMode(true);
    const int32_t width = NetFont_MeasureByKind(r.textKind, text);
    const int32_t centre = r.xOffset + kListValueCentre;
    int32_t textX = centre - width / 2;
    if (r.iconKind >= 2) {
        // Icon and text are centred as one block. With xOffset 0 and a text 100 wide, the icon
        // goes to 990 - (32 + 100) / 2 = 924 and the text to 956; without an icon the text would
        // start at 940.
        const int32_t pairLeft = centre - (kListIconGap + width) / 2;
        DrawValueIcon(r.alpha, pairLeft, r.row, r.iconKind);
        textX = pairLeft + kListIconGap;
    }
    const uint32_t keptColour = g_NetFontState.textColour;
    NetFont_SetColour(colour);
    NetFont_DrawByKind(r.textKind, textX, ListTextY(r.row), text, layer + 3);
    NetFont_SetColour(keptColour);
    if (r.literalValue) NetFont_SetLiteralSwitches(kept);
}

// Lays out label, current page, separator and page total from left to right. With a word 40 wide
// and digit and separator 10 each, w is 80, so the label starts at 555 - 40 = 515, the page number
// at 565, the separator at 575 and the total at 585. The word measured is the menu text, while
// r.label is what gets drawn, so both need the same width for the number to sit right.
void NetListPanel::DrawPageCount(const NetListPanelRow& r, uint32_t colour) {
    const char* word = ListPlayerMatchText(kListPageWordText);
    const char* separator = ListPlayerMatchText(kListPageSeparatorText);
    const int32_t wordWidth = NetFont_MeasureText(word);
    const int32_t digitWidth = NetFont_MeasureText("0");
    const int32_t separatorWidth = NetFont_MeasureText(separator);
    // Measured for one-digit numbers on both sides.
    const int32_t w = wordWidth + digitWidth + separatorWidth + digitWidth + kListPageNumberGap;
    const int32_t left = r.xOffset - w / 2 + kListPageCountCentre;
    ListText(left, ListTextY(r.row), r.label, colour, layer + 3);
    // Large enough for any int32_t: at most 11 characters and the terminating null.
    char number[16];
    const int32_t numberX = left + kListPageNumberGap + wordWidth;
    // Numbers have a colour of their own in the font, which ListText does not touch, so it is kept
    // and restored separately.
    const uint32_t keptColour = g_NetFontState.numberColour;
    NetFont_SetNumberColour(colour);
    std::snprintf(number, sizeof number, "%d", r.pageIndex + 1);
    const int32_t numberY = kNetListPanelRowPitch * r.row + kListNumberDrop;
    NetFont_DrawNumberText(numberX, numberY, number, layer + 3);
    ListText(numberX + digitWidth, ListTextY(r.row), separator, colour, layer + 3);
    std::snprintf(number, sizeof number, "%d", r.pageCount);
    NetFont_DrawNumberText(numberX + digitWidth + separatorWidth, numberY, number, layer + 3);
    NetFont_SetNumberColour(keptColour);
}

void NetListPanel::DrawRow(const NetListPanelRow& r) {
    const int32_t colourAlpha = ColourAlpha(r.alpha);
    const uint32_t colour = ListWithAlpha(ListKindRgb(r.colourKind), colourAlpha);
    // Takes the row's own alpha, not the dimmed one. The end of DrawRow sets opaque black rather
    // than the colour found here.
    NetFont_SetEdgeColour(EdgeColour(r.alpha));
    DrawCursor(r.row, r.cursorOn);
    // A row with a value or an icon takes the setting form. Without both, arrow kind 0 means a
    // plain label, a page count below 1 a centred label, and anything else the page row.
    if (r.value || r.iconKind != 0) {
        DrawLabel(r.row, r.label, r.colourKind, colourAlpha);
        DrawArrows(r.arrowKind, r.xOffset + kListValueLeftArrow, r.xOffset + kListValueRightArrow, r.row, colourAlpha);
        DrawValue(r, colour);
    } else {
        DrawArrows(r.arrowKind, r.xOffset + kListPageLeftArrow, r.xOffset + kListPageRightArrow, r.row, colourAlpha);
        if (r.arrowKind == 0) {
            DrawLabel(r.row, r.label, r.colourKind, colourAlpha);
        } else if (r.pageCount < 1) {
            const uint32_t kept = g_NetFontState.textColour;
            NetFont_SetColour(colour);
            NetFont_DrawTextCentred(kListPageCentre, ListTextY(r.row), r.label ? r.label : "", layer + 3);
            NetFont_SetColour(kept);
        } else {
            DrawPageCount(r, colour);
        }
    }
    NetFont_SetEdgeColour(0xFF000000u);
}

void NetListPanel::DrawScrollBar(int32_t alpha, int32_t first, int32_t visible, int32_t total) {
    // With hasMoreRows the bar stands at 440 + 790 = 1230, otherwise 40 further left at 1190. Its
    // height for 12 visible rows is 12 * 44 - 20 = 508.
    NetMenu_DrawScrollBar(x + kListScrollX - (hasMoreRows ? 0 : kListScrollNarrow), y + kListScrollDrop,
                          visible * kListScrollPitch - kListScrollShorter, first, visible, total, alpha, layer + 1);
}
