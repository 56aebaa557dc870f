/*
 * Runs the window behind a paged settings list: a small state machine fades it in and out, and the
 * draw methods place cells from its left edge. Open sets state 1, Update moves it to 2 once fade
 * and caption have both settled, StartClose sets 3 and Update ends at 4; Close drops back to 0 at
 * once. DrawRow chooses a layout from the row's fields and passes the work to DrawValue,
 * DrawPageCount or a plain label. Text colour is shared font state, so the helpers that set it put
 * the old one back.
 */
#include "online/res/item_list_panel.h"

#include <cstdio>

#include "online/res/layout_tables.h"
#include "online/res/frame_drawers.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "online/ui/net_font.h"
#include "scene/sys_window.h"
#include "shell/settings_file.h"

namespace {

constexpr uint32_t kPanelWhite = 0xFFFFFFFFu;
constexpr uint32_t kPanelCyan = 0xFF64FFFFu;
constexpr uint32_t kPanelLightYellow = 0xFFFFFF80u;
constexpr uint32_t kPanelGrey = 0xFF606060u;

// Kind 1's shifts: with the flag, and without it.
constexpr int32_t kKind1FlagShift = 16, kKind1FlagOffsetA = -40, kKind1FlagOffsetB = -16;
constexpr int32_t kKind1Shift = 28, kKind1OffsetA = -58, kKind1OffsetB = -29;

constexpr int32_t kCursorDxKind1 = -34, kCursorDx = -2;
constexpr int32_t kTextDrop = 62, kIconDrop = 57, kArrowDrop = 73;
constexpr int32_t kLabelX = 55, kLabelKind1Extra = 16;
constexpr int32_t kValueLeftArrowX = 475, kValueRightArrowX = 715, kValueCentreX = 595;
constexpr int32_t kPageLeftArrowX = 130, kPageRightArrowX = 270, kLabelCentreX = 390;
constexpr int32_t kIconWidth = 32;
// Player-match texts: the page word and the separator between the numbers.
constexpr int32_t kPageWordText = 61, kPageSeparatorText = 26;
constexpr int32_t kPageNumberGap = 10;
constexpr int32_t kScrollX = 790, kScrollNarrow = 40, kScrollKind1 = 32, kScrollKind2 = 46, kScrollDrop = 66;
constexpr int32_t kScrollShorter = 20;
// Alpha change of one fade step: a full fade takes about ten steps, and one more to settle on the
// end value.
constexpr float kFadeStep = 0.1f;

struct ArrowOffsets {
    int32_t leftDx = 0, leftDy = 0, rightDx = 0, rightDy = 0;
};
// Read when a row is drawn, not copied at Open, so a change shows on the next draw. Value rows
// ignore it.
ArrowOffsets g_arrowOffsets;

// Agrees with NetItemListPanel_RowColour for kinds 0 to 4 but not beyond: kind 5 is white here and
// cyan there.
uint32_t DrawRowColour(int32_t colourKind) {
    switch (colourKind) {
    case 1:
    case 4: return kPanelCyan;
    case 2: return kPanelLightYellow;
    case 3: return kPanelGrey;
    default: return kPanelWhite;
    }
}

// A missing text becomes an empty string, so DrawPageCount can measure and draw the result without
// a null check.
const char* PlayerMatchText(int32_t row) {
    const char* text = g_NetMenuRes.Text(kNetPlayerMatchText, row);
    return text ? text : "";
}

// Draws the text at x in the colour on the layer; the text colour the owner
// set stays for the next text.
void TextIn(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer) {
    const uint32_t kept = g_NetFontState.textColour;
    NetFont_SetColour(colour);
    NetFont_DrawTaggedText(x, y, text, layer);
    NetFont_SetColour(kept);
}

void TextCentredIn(int32_t x, int32_t y, const char* text, uint32_t colour, int32_t layer) {
    const uint32_t kept = g_NetFontState.textColour;
    NetFont_SetColour(colour);
    NetFont_DrawTextCentred(x, y, text, layer);
    NetFont_SetColour(kept);
}

}  // namespace

uint32_t NetItemListPanel_RowColour(int32_t colourKind) {
    switch (colourKind) {
    case 0: return kPanelWhite;
    case 2: return kPanelLightYellow;
    case 3: return kPanelGrey;
    default: return kPanelCyan;
    }
}

void NetItemListPanel_SetArrowOffsets(int32_t leftDx, int32_t rightDx) {
    g_arrowOffsets = {leftDx, 0, rightDx, 0};
}

NetItemListPanel::NetItemListPanel() { Reset(); }

NetItemListPanel::~NetItemListPanel() { cursor.animations.Release(); }

// Leaves state, ratio, cursorRow and previousRow alone: Close clears state itself, Open sets
// ratio, and a cursor row chosen before Open survives it.
void NetItemListPanel::Reset() {
    kind = x = y = 0;
    flag = false;
    offsetA = offsetB = 0;
    value = layer = 0;
    wide = false;
    caption.Reset();
    captionId = 0;
    alpha = 0.0f;
    fade = kNetPanelSteady;
    cursor.SetType(kNetItemPanelCursorType);
}

void NetItemListPanel::Close() {
    wide = false;
    cursor.animations.Release();
    Reset();
    state = 0;
}

// May be called on a panel that is already open: the cursor animations are released and the fields
// reset first, so the fade starts again from alpha 0. The arguments must be stored after Reset,
// which zeroes most of the same fields.
void NetItemListPanel::Open(int32_t openKind, int32_t openX, int32_t openY, int32_t openValue, int32_t openLayer,
                            float openRatio, int32_t openCaptionId, bool openFlag) {
    wide = false;
    cursor.animations.Release();
    Reset();
    kind = openKind;
    x = openX;
    y = openY;
    value = openValue;
    layer = openLayer;
    ratio = openRatio;
    flag = openFlag;
    fade = kNetPanelFadingIn;
    cursor.visible = 1;
    if (kind == 1) {
        if (flag) {
            // offsetB is 0 after Reset, so this gives -16. An openX of 640 ends as 656 with the
            // flag and 668 without it.
            offsetB += kKind1FlagOffsetB;
            offsetA = kKind1FlagOffsetA;
            x += kKind1FlagShift;
        } else {
            offsetA = kKind1OffsetA;
            offsetB = kKind1OffsetB;
            x += kKind1Shift;
        }
    }
    // Width reads this, so it also moves the left edge: with x 640 and language 0, Left is 200
    // when wide and 220 when narrow.
    wide = kind == 1 || flag;
    captionId = openCaptionId;
    caption.ShowWithSlide(captionId, kNetItemPanelCaptionLayer);
    state = 1;
}

void NetItemListPanel::StepFade() {
    if (fade == kNetPanelFadingIn) {
        // The bound is tested before the step, so alpha can pass 1.0 slightly; the next call pulls
        // it back and only then reports steady. The fade-out does the same around 0.
        if (alpha <= 1.0f) {
            alpha += kFadeStep;
        } else {
            alpha = 1.0f;
            fade = kNetPanelSteady;
        }
    } else if (fade == kNetPanelFadingOut) {
        if (alpha >= 0.0f) {
            alpha -= kFadeStep;
        } else {
            alpha = 0.0f;
            fade = kNetPanelSteady;
        }
    }
}

void NetItemListPanel::Update() {
    caption.Update();
    if (state == 1) {
        StepFade();
        caption.Update();
        // Fade and caption run at their own pace, and the later of the two decides when the panel
        // counts as open.
        if (Steady() && caption.state == kNetCaptionShown) state = 2;
    } else if (state == 3) {
        StepFade();
        if (Steady() && caption.state == kNetCaptionClosed) state = 4;
    }
}

// The fade-out starts from the current alpha, so closing during the fade-in does not jump to full
// first.
void NetItemListPanel::StartClose() {
    fade = kNetPanelFadingOut;
    caption.Finish();
    state = 3;
}

// The id is not stored, so ShowCaptionAgain brings back the caption given to Open, not this one.
void NetItemListPanel::SetCaption(int32_t messageId) { caption.ShowWithSlide(messageId, kNetItemPanelCaptionLayer); }
void NetItemListPanel::ShowCaptionAgain() { caption.ShowWithSlide(captionId, kNetItemPanelCaptionLayer); }
void NetItemListPanel::HideCaption() { caption.Finish(); }
void NetItemListPanel::DrawCaption() { caption.Draw(); }

// Counted from x, the panel's centre, so unlike the row cells it does not shift with the panel's
// width. Row 2 of a panel at y 100 gives 2 x 40 + 100 + 73 = 253, the height of that row's arrows.
NetItemListPanel::Place NetItemListPanel::CursorPosition(int32_t row) const {
    return {x + (kind == 1 ? kCursorDxKind1 : kCursorDx), row * kNetItemPanelRowPitch + y + kArrowDrop, layer + 2};
}

// The cursor keeps its own copy of the place, so a new cursorRow or panel position shows only
// after this has run.
void NetItemListPanel::UpdateCursor() {
    const Place at = CursorPosition(cursorRow);
    cursor.x = at.x;
    cursor.y = at.y;
    cursor.layer = at.layer;
    cursor.Update();
}

void NetItemListPanel::DrawCursorAnimations() { cursor.Draw(); }

// The language is read on each call, so a change of language moves the cells on the next draw.
int32_t NetItemListPanel::Width() const { return NetMenu_PanelWidth(g_DisplaySettings.Language, wide); }

int32_t NetItemListPanel::TextY(int32_t row) const { return y + kNetItemPanelRowPitch * row + kTextDrop; }
int32_t NetItemListPanel::ArrowY(int32_t row) const { return y + kNetItemPanelRowPitch * row + kArrowDrop; }

void NetItemListPanel::DrawArrows(int32_t arrowKind, int32_t leftX, int32_t leftY, int32_t rightX,
                                  int32_t rightY) const {
    if (arrowKind < 1 || arrowKind > 4) return;
    const uint32_t left = arrowKind >= 3 ? kPanelWhite : kNetItemPanelArrowGrey;
    const uint32_t right = arrowKind == 2 || arrowKind == 3 ? kPanelWhite : kNetItemPanelArrowGrey;
    // The dialog framework's page arrows: the left one ends at its x, the
    // right one starts at its x, both centred on their y.
    SysWin_DrawArrowLeft(leftX - kSysWinArrowSize, leftY - kSysWinArrowSize / 2, left, layer + 3);
    SysWin_DrawArrowRight(rightX, rightY - kSysWinArrowSize / 2, right, layer + 3);
}

void NetItemListPanel::DrawRow(const NetItemPanelRow& r) {
    // Steady also holds before Open and after the fade-out, so it does not tell an open panel from
    // a closed one; state does.
    if (!Steady()) return;
    const uint32_t colour = DrawRowColour(r.colourKind);
    if (r.drawCursor) DrawCursorAnimations();
    const int32_t left = Left();
    const int32_t labelX = left + kLabelX + (kind == 1 ? kLabelKind1Extra : 0);
    // Icon kind 1 draws no icon but still selects this layout, which lets a row with a null value
    // keep its arrows around an empty value.
    if (r.value || r.iconKind != 0) {
        // The label uses the text colour already set by the owner; the row's colour kind tints
        // only the value.
        NetFont_DrawTaggedText(labelX, TextY(r.row), r.label, layer + 3);
        DrawArrows(r.arrowKind, left + kValueLeftArrowX, ArrowY(r.row), left + kValueRightArrowX, ArrowY(r.row));
        DrawValue(r, colour);
        return;
    }
    DrawArrows(r.arrowKind, left + kPageLeftArrowX + g_arrowOffsets.leftDx, ArrowY(r.row) + g_arrowOffsets.leftDy,
               left + kPageRightArrowX + g_arrowOffsets.rightDx, ArrowY(r.row) + g_arrowOffsets.rightDy);
    // With arrows, a page count of 0 centres the label and a count of 5 gives the page display.
    // Without arrows, text kind 1 centres the label and other kinds leave it at the left.
    const bool centred = r.arrowKind != 0 ? r.pageCount <= 0 : r.textKind == 1;
    if (centred) TextCentredIn(left + kLabelCentreX, TextY(r.row), r.label, colour, layer + 3);
    else if (r.arrowKind != 0) DrawPageCount(r, colour);
    else NetFont_DrawTaggedText(labelX, TextY(r.row), r.label, layer + 3);
}

void NetItemListPanel::DrawValue(const NetItemPanelRow& r, uint32_t colour) {
    const int32_t centre = Left() + kValueCentreX;
    const char* text = r.value ? r.value : "";
    const int32_t width = NetFont_MeasureByKind(r.textKind, text);
    int32_t textX = centre - width / 2;
    // Icon and text are centred as one block. For a centre of 815 and a text 100 wide, the text
    // alone starts at 765; with an icon the icon starts at 749 and the text at 781, ending at 881.
    if (r.iconKind >= 2) {
        const int32_t pairLeft = centre - (kIconWidth + width) / 2;
        DrawValueIcon(pairLeft, r.row, r.iconKind);
        textX = pairLeft + kIconWidth;
    }
    DrawValueText(textX, r.row, r.textKind, text, colour);
}

// Draws label, page number, separator and page count in a line; pageIndex counts from 0, so index
// 0 of 3 pages shows 1 and 3. The spacing is taken from text 61, while the label drawn is the
// row's own.
void NetItemListPanel::DrawPageCount(const NetItemPanelRow& r, uint32_t colour) {
    const char* word = PlayerMatchText(kPageWordText);
    const char* separator = PlayerMatchText(kPageSeparatorText);
    const int32_t wordWidth = NetFont_MeasureText(word);
    const int32_t digitWidth = NetFont_MeasureText("0");
    const int32_t separatorWidth = NetFont_MeasureText(separator);
    // One digit's width is reserved for each number. With widths 60, 12 and 8 the sum is 92, and
    // after the label's start the number stands at 70, the separator at 82 and the count at 90.
    const int32_t sum = wordWidth + digitWidth + separatorWidth + digitWidth;
    // Centred where the page label stands without pages, between the page
    // row's arrows.
    const int32_t start = Left() + kLabelCentreX - (sum + kPageNumberGap) / 2;
    DrawText(start, r.row, r.label, colour);
    const int32_t numberX = start + wordWidth + kPageNumberGap;
    DrawNumberPlusOne(numberX, r.row, r.pageIndex, colour);
    DrawWord26(numberX + digitWidth, r.row, colour);
    DrawNumber(numberX + digitWidth + separatorWidth, r.row, r.pageCount, colour);
}

void NetItemListPanel::DrawScrollBar(int32_t first, int32_t visible, int32_t total) {
    // Wide and narrow panels differ by 40 pixels, so this keeps the bar 90 pixels from the right
    // edge in both for languages 0-8: 880 - 790 and 840 - 750.
    int32_t barX = Left() + kScrollX - (wide ? 0 : kScrollNarrow);
    if (kind == 1) barX += kScrollKind1;
    else if (kind == 2) barX += kScrollKind2;
    NetMenu_DrawScrollBarOpaque(barX, y + kScrollDrop, visible * kNetItemPanelRowPitch - kScrollShorter, first,
                                visible, total, layer);
}

void NetItemListPanel::DrawText(int32_t cellX, int32_t row, const char* text, uint32_t colour) {
    TextIn(cellX, TextY(row), text, colour, layer + 3);
}

void NetItemListPanel::DrawNumber(int32_t cellX, int32_t row, int32_t number, uint32_t colour) {
    // The longest 32-bit value, -2147483648, needs 12 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    DrawText(cellX, row, text, colour);
}

void NetItemListPanel::DrawNumberPlusOne(int32_t cellX, int32_t row, int32_t number, uint32_t colour) {
    DrawNumber(cellX, row, number + 1, colour);
}

void NetItemListPanel::DrawWord26(int32_t cellX, int32_t row, uint32_t colour) {
    DrawText(cellX, row, PlayerMatchText(kPageSeparatorText), colour);
}

// textKind must be the one DrawValue measured with, or the value is no longer centred between its
// arrows.
void NetItemListPanel::DrawValueText(int32_t cellX, int32_t row, int32_t textKind, const char* text,
                                     uint32_t colour) {
    const uint32_t kept = g_NetFontState.textColour;
    NetFont_SetColour(colour);
    NetFont_DrawByKind(textKind, cellX, TextY(row), text, layer + 3);
    NetFont_SetColour(kept);
}

// Kinds above 14 draw nothing here, yet DrawValue still leaves the icon's 32 pixels free before
// the text.
void NetItemListPanel::DrawValueIcon(int32_t cellX, int32_t row, int32_t iconKind) {
    const int32_t iconY = y + kNetItemPanelRowPitch * row + kIconDrop;
    if (iconKind >= 2 && iconKind <= 11) NetMenu_DrawIconSprite(cellX, iconY, iconKind - 2, kPanelWhite, layer + 3);
    else if (iconKind >= 12 && iconKind <= 14) NetMenu_DrawArrowIconWhite(cellX, iconY, iconKind - 11, layer + 3);
}
