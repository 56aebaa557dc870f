/*
 * Queues the frames, bars, hints and lines of the online screens as textured rectangles, nearly
 * all through the helper Piece, which drops a draw when its sheet is absent or its rectangle is
 * empty. The sheet is looked up again on each draw and no handle is kept here, so a sheet that is
 * loaded or released between frames needs no notice to this code. The dialog frame is put together
 * from piece functions that can also be called alone and that return the space they cover. Text
 * hints go through the tagged-text drawer instead, and the scroll bars share one counter, the only
 * state that lasts between calls.
 */
#include "online/res/frame_drawers.h"

#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "online/res/resource_record.h"
#include "online/res/sprite_drawers.h"
#include "scene/sys_window.h"
#include "scene/sys_window_sheets.h"
#include "systext/tagged_text.h"

namespace {
constexpr int32_t kScreenCentreY = 360;
// Top and bottom edges keep these heights at any dialog size; only the body between them
// stretches, so together they set the 72 pixels taken off the body.
constexpr int32_t kTopHeight = 64;
constexpr int32_t kBottomHeight = 8;
constexpr int32_t kTitleDrop = 16;
constexpr int32_t kBandDrop = 48;
constexpr int32_t kBandHeight = 48;
// Two sides and the middle must add up to the screen width: 416 + 448 + 416 = 1280. A change to
// one needs a matching change to the other, or the band gaps or overlaps.
constexpr int32_t kBandSideWidth = 416;
constexpr int32_t kBandMiddleWidth = 448;
constexpr int32_t kPlateX = 512;
constexpr int32_t kGuideLeftWidth = 1216;
constexpr int32_t kRuleWidth = 700, kRuleX = -45, kRuleDrop = 6;
constexpr int32_t kRuleCentredRise = 4;
// The rectangle runs from x 225 to 1055, centred on 640, and from y - 54 to y + 2, so the caller's
// y lies just above its lower edge.
constexpr int32_t kBandRectX = 225, kBandRectW = 830, kBandRectH = 56, kBandRectRise = 54, kBandRectLayer = 106;
constexpr int32_t kHintRaise = 11;
constexpr int32_t kHintColumnX = 964, kHintColumnRise = 27;
constexpr int32_t kHintRightY = 132;
constexpr int32_t kHintFont = 0;
// The title plate of "sys_win_title01".
constexpr SysSheetRect kTitlePlate = SysSheet_TitlePicture(4);

// One counter for the whole program rather than one per bar: two bars drawn in the same frame
// advance it by two, and a reset restarts the pulse for both.
int32_t g_scrollPulse = 0;

// White with the alpha in the top byte: 128 gives 0x80FFFFFF. Only the low eight bits count, so
// 256 wraps to 0 and draws fully transparent instead of being clamped.
uint32_t Alpha(int32_t alpha) { return uint32_t(alpha & 0xFF) << 24 | 0xFFFFFFu; }

// A piece of a sheet stretched over a screen rectangle; nothing without the
// sheet or for an empty rectangle.
void Piece(DxDrawList* list, DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, const SysSheetRect& c,
           uint32_t colour, int32_t layer) {
    // The size test lets callers pass a computed size unchecked, such as the body of a dialog only
    // 72 high, which comes out as 0.
    if (!sheet || w <= 0 || h <= 0) return;
    DrawList_AddTexRect(list, sheet, x, y, w, h, c.x, c.y, c.w, c.h, colour, 0, layer, 1);
}
void Piece(DxTexHandle sheet, int32_t x, int32_t y, int32_t w, int32_t h, const SysSheetRect& c, uint32_t colour,
           int32_t layer) {
    Piece(nullptr, sheet, x, y, w, h, c, colour, layer);
}

DxTexHandle Skin() { return SysWinSkin_Get(kSysWinSkin); }
DxTexHandle BandSheet() { return SysWinSkin_Get(kSysWinSkin2); }

// The font is tested before the text is queued. Scale and font must stay the same as in
// NetMenu_MeasureGlyphL1, or right-aligned hints miss their edge.
void Hint(int32_t x, int32_t y, const char* tag, uint32_t colour, int32_t layer) {
    if (!BMFont_Get(kHintFont)) return;
    SysText_DrawTaggedScaled(x, y, tag, SysGlyph_GetTexture(), colour, layer, false, 100, 100, kHintFont);
}
}  // namespace

// For a height of 400 the top lands at 160, the title at 176, the band at 208, the body at 224 for
// 328 pixels, and the bottom edge at 552, ending at 560. The dialog takes up two layers, the given
// one and the next.
void NetMenu_DrawDialogFrame(int32_t height, int32_t alpha, int32_t layer, bool titlePlate) {
    const int32_t top = kScreenCentreY - height / 2;
    if (titlePlate) NetDialogFrame_DrawTitle(top + kTitleDrop, alpha, layer + 1);
    NetDialogFrame_DrawBand(top + kBandDrop, alpha, layer + 1);
    NetDialogFrame_DrawTop(top, alpha, layer);
    // The full dialog height goes in here, not the body's; the body function takes off the edges
    // itself.
    NetDialogFrame_DrawBody(top + kTopHeight, height, alpha, layer);
    NetDialogFrame_DrawBottom(top + height - kBottomHeight, alpha, layer);
}

// The height is returned even when the sheet is missing and nothing was drawn, so a caller
// stacking pieces by the result keeps its layout. The other pieces do the same.
int32_t NetDialogFrame_DrawTop(int32_t y, int32_t alpha, int32_t layer) {
    Piece(Skin(), 0, y, kScreenWidth, kTopHeight, kSysSkinTop, Alpha(alpha), layer);
    return kTopHeight;
}

int32_t NetDialogFrame_DrawBody(int32_t y, int32_t height, int32_t alpha, int32_t layer) {
    // At 72 or less this is zero or negative; Piece then skips the draw, but the value is still
    // returned as it is.
    const int32_t body = height - kTopHeight - kBottomHeight;
    Piece(Skin(), 0, y, kScreenWidth, body, kSysSkinMiddle, Alpha(alpha), layer);
    return body;
}

int32_t NetDialogFrame_DrawBottom(int32_t y, int32_t alpha, int32_t layer) {
    Piece(Skin(), 0, y, kScreenWidth, kBottomHeight, kSysSkinEdge, Alpha(alpha), layer);
    return kBottomHeight;
}

int32_t NetDialogFrame_DrawBand(int32_t y, int32_t alpha, int32_t layer) {
    NetDialogFrame_DrawBandLeft(0, y, kBandSideWidth, alpha, layer);
    NetDialogFrame_DrawBandMiddle(kBandSideWidth, y, kBandMiddleWidth, alpha, layer);
    NetDialogFrame_DrawBandRight(kBandSideWidth + kBandMiddleWidth, y, kBandSideWidth, alpha, layer);
    return kBandHeight;
}

// The x argument is unnamed because it is ignored; it keeps the signature in line with the other
// two band parts.
int32_t NetDialogFrame_DrawBandLeft(int32_t, int32_t y, int32_t width, int32_t alpha, int32_t layer) {
    Piece(BandSheet(), 0, y, width, kBandHeight, kSysWin01BandLeft, Alpha(alpha), layer);
    return width;
}

int32_t NetDialogFrame_DrawBandMiddle(int32_t x, int32_t y, int32_t width, int32_t alpha, int32_t layer) {
    Piece(BandSheet(), x, y, width, kBandHeight, kSysWin01BandMiddle, Alpha(alpha), layer);
    return width;
}

int32_t NetDialogFrame_DrawBandRight(int32_t x, int32_t y, int32_t width, int32_t alpha, int32_t layer) {
    Piece(BandSheet(), x, y, width, kBandHeight, kSysWin01BandRight, Alpha(alpha), layer);
    return width;
}

void NetDialogFrame_DrawTitle(int32_t y, int32_t alpha, int32_t layer) {
    const SysSheetRect& c = kTitlePlate;
    // Drawn at its own size; being 256 wide, the plate at x 512 is centred on the 1280 screen.
    Piece(SysWinSkin_Get(kSysWinTitle1), kPlateX, y, c.w, c.h, c, Alpha(alpha), layer);
}

void NetMenu_DrawGuideBar(int32_t layer) {
    NetMenu_DrawGuideBarLeft(layer);
    NetMenu_DrawGuideBarRight(layer);
}

void NetMenu_DrawGuideBarLeft(int32_t layer) {
    const SysSheetRect& c = kSysButtonGuideBar[0];
    // Only the width is stretched; the height stays that of the sheet's piece, so this half meets
    // the right one, which is drawn unscaled.
    Piece(SysGlyph_GetTexture(), 0, kNetGuideBarY, kGuideLeftWidth, c.h, c, kNetSheetWhite, layer);
}

void NetMenu_DrawGuideBarRight(int32_t layer) {
    const SysSheetRect& c = kSysButtonGuideBar[1];
    Piece(SysGlyph_GetTexture(), kGuideLeftWidth, kNetGuideBarY, c.w, c.h, c, kNetSheetWhite, layer);
}

void NetMenu_DrawGuideBarSpan(int32_t x, int32_t width, int32_t layer) {
    const DxTexHandle sheet = SysGlyph_GetTexture();
    // This path bypasses Piece, so it needs its own test for the sheet.
    if (sheet) SysWin_DrawGuideBar(sheet, x, kNetGuideBarY, width, kNetSheetWhite, layer);
}

void NetMenu_DrawGlyphL1(int32_t x, int32_t y, uint32_t colour, int32_t layer) { Hint(x, y, "%L1%", colour, layer); }
void NetMenu_DrawGlyphR1(int32_t x, int32_t y, uint32_t colour, int32_t layer) { Hint(x, y, "%R1%", colour, layer); }
void NetMenu_DrawGlyphL1Raised(int32_t x, int32_t y, int32_t layer) { Hint(x, y - kHintRaise, "%L1%", kNetSheetWhite, layer); }
void NetMenu_DrawGlyphR1Raised(int32_t x, int32_t y, int32_t layer) { Hint(x, y - kHintRaise, "%R1%", kNetSheetWhite, layer); }
void NetMenu_DrawGlyphR2Column(int32_t y, int32_t layer) { Hint(kHintColumnX, y, "%R2%", kNetSheetWhite, layer); }
void NetMenu_DrawGlyphR1Column(int32_t y, int32_t layer) {
    Hint(kHintColumnX, y - kHintColumnRise, "%R1%", kNetSheetWhite, layer);
}

void NetMenu_DrawGlyphL1RightAligned(int32_t right, uint32_t colour, int32_t layer) {
    // The left edge is found by measuring the tag first: with a width of 40, a right edge of 1000
    // puts the text at x 960.
    Hint(right - NetMenu_MeasureGlyphL1(), kHintRightY, "%L1%", colour, layer);
}

int32_t NetMenu_MeasureGlyphL1() { return SysText_MeasureTagged("%L1%", 100, 100, kHintFont); }

void NetMenu_DrawScrollBar(int32_t x, int32_t y, int32_t length, int32_t position, int32_t visible, int32_t total,
                           int32_t alpha, int32_t layer) {
    // Stepped before drawing, so the first bar after a reset is drawn with 1, not 0.
    ++g_scrollPulse;
    SysWin_DrawScrollBar(x, y, position, visible, total, 0, length, alpha, g_scrollPulse, layer);
}

void NetMenu_DrawScrollBarOpaque(int32_t x, int32_t y, int32_t length, int32_t position, int32_t visible,
                                 int32_t total, int32_t layer) {
    NetMenu_DrawScrollBar(x, y, length, position, visible, total, 0xFF, layer);
}

int32_t NetMenu_ScrollPulse() { return g_scrollPulse; }
void NetMenu_ResetScrollPulse() { g_scrollPulse = 0; }

void NetMenu_DrawRule(DxDrawList* list, int32_t y) {
    const SysSheetRect& c = kSysSheetRule;
    // The one piece here that can go to a caller's own list, where it spans x -45 to 655.
    Piece(list, Skin(), kRuleX, y + kRuleDrop, kRuleWidth, c.h, c, kNetSheetWhite, 0);
}

void NetMenu_DrawRuleCentred(int32_t x, int32_t y, int32_t layer) {
    const SysSheetRect& c = kSysSheetRule;
    // The width is fixed at the full screen, so x 640 covers exactly 0 to 1280 and any other x
    // pushes one end off the screen.
    Piece(Skin(), x - kScreenWidth / 2, y - kRuleCentredRise, kScreenWidth, c.h, c, kNetSheetWhite, layer);
}

void NetMenu_DrawBand(int32_t y, uint32_t colour) {
    // The texture serves only as a sign that the icons are loaded; the rectangle itself is a solid
    // colour and samples nothing.
    if (!g_NetMenuRes.texNetworkIcon) return;
    DrawList_AddSolidRect(nullptr, kBandRectX, y - kBandRectRise, kBandRectW, kBandRectH, colour, kBandRectLayer, 1);
}

void NetMenu_DrawSeparator(int32_t x, int32_t y, int32_t width, uint32_t colour, int32_t layer) {
    const NetSpriteRect& l = kNetLineCell;
    const SysSheetRect c{l.u, l.v, l.w, l.h};
    const DxTexHandle sheet = g_NetMenuRes.texIconSheet[0];
    Piece(sheet, x, y, width, c.h, c, colour, layer);
    Piece(sheet, x, y, c.w, c.h, c, colour, layer);
}

void NetMenu_DrawSeparatorCentred(int32_t x, int32_t y, int32_t width, int32_t layer) {
    const NetSpriteRect& l = kNetLineCell;
    // A single pass, unlike the separator above, so the line is exactly as wide as asked. Half of
    // an odd width is rounded down: 101 starts 50 pixels left of x.
    Piece(g_NetMenuRes.texIconSheet[0], x - width / 2, y, width, l.h, {l.u, l.v, l.w, l.h}, kNetSheetWhite, layer);
}

void NetMenu_DrawPausePlate(int32_t y, int32_t alpha, int32_t layer) {
    // The plates are numbered the other way round from the table: this function takes entry 1 and
    // NetMenu_DrawPausePlate2 takes entry 0, always at full alpha.
    const SysSheetRect& c = kSysPausePlates[1];
    Piece(SysWinSkin_Get(kSysWinPause), kPlateX, y, c.w, c.h, c, Alpha(alpha), layer);
}

void NetMenu_DrawPausePlate2(int32_t y, int32_t layer) {
    const SysSheetRect& c = kSysPausePlates[0];
    Piece(SysWinSkin_Get(kSysWinPause), kPlateX, y, c.w, c.h, c, kNetSheetWhite, layer);
}

void NetMenu_DrawPageArrowRight(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    SysWin_DrawArrowRight(x, y, colour, layer);
}

void NetMenu_DrawPageArrowLeft(int32_t x, int32_t y, uint32_t colour, int32_t layer) {
    SysWin_DrawArrowLeft(x, y, colour, layer);
}
