// What frames the online screens: the full-width dialog frame and its
// pieces from the system window sheets, the guide bar at the foot of the
// screen from the button-glyph sheet, the shoulder-button hints, the pulsing
// scroll bar, rules, separator lines and plates. Like the sprite drawers
// they queue into the 2D draw list with the scale-to-screen flag, in 1280 x
// 720 reference pixels, and draw nothing while the sheet they need is not
// loaded. The points numbers are scene/net_points_number.h.
//
// Frame pieces take an alpha (0-255) and draw white with it.
#pragma once
#include <cstdint>

class DxDrawList;

constexpr int32_t kNetGuideBarY = 688;

// --- the dialog frame ---

// A full-width window of `height` centred on y 360: the title plate at
// (512, top + 16) and the band at top + 48 on layer + 1, then the top, the
// body stretched to height - 72 and the bottom edge on the layer. A window
// with a title of its own leaves the plate out.
void NetMenu_DrawDialogFrame(int32_t height, int32_t alpha, int32_t layer, bool titlePlate = true);
// The pieces; each answers the height it took (the band's three parts their
// widths).
int32_t NetDialogFrame_DrawTop(int32_t y, int32_t alpha, int32_t layer);
int32_t NetDialogFrame_DrawBody(int32_t y, int32_t height, int32_t alpha, int32_t layer);
int32_t NetDialogFrame_DrawBottom(int32_t y, int32_t alpha, int32_t layer);
// Left 0-416, middle 416-864, right 864-1280, each 48 high.
int32_t NetDialogFrame_DrawBand(int32_t y, int32_t alpha, int32_t layer);
// The left piece always from x 0.
int32_t NetDialogFrame_DrawBandLeft(int32_t x, int32_t y, int32_t width, int32_t alpha, int32_t layer);
int32_t NetDialogFrame_DrawBandMiddle(int32_t x, int32_t y, int32_t width, int32_t alpha, int32_t layer);
int32_t NetDialogFrame_DrawBandRight(int32_t x, int32_t y, int32_t width, int32_t alpha, int32_t layer);
// The 256 x 32 title plate at (512, y).
void NetDialogFrame_DrawTitle(int32_t y, int32_t alpha, int32_t layer);

// --- the guide bar (button-glyph sheet, white, at y 688) ---

// The whole bar: the first piece stretched to 1216, the second at 1216.
void NetMenu_DrawGuideBar(int32_t layer);
void NetMenu_DrawGuideBarLeft(int32_t layer);
void NetMenu_DrawGuideBarRight(int32_t layer);
// A bar of `width` from x.
void NetMenu_DrawGuideBarSpan(int32_t x, int32_t width, int32_t layer);

// --- shoulder-button hints (font 0 at 100 percent; nothing without it) ---

void NetMenu_DrawGlyphL1(int32_t x, int32_t y, uint32_t colour, int32_t layer);
void NetMenu_DrawGlyphR1(int32_t x, int32_t y, uint32_t colour, int32_t layer);
// 11 pixels higher, white.
void NetMenu_DrawGlyphL1Raised(int32_t x, int32_t y, int32_t layer);
void NetMenu_DrawGlyphR1Raised(int32_t x, int32_t y, int32_t layer);
// At x 964: "%R2%" at y, "%R1%" 27 pixels higher, white.
void NetMenu_DrawGlyphR2Column(int32_t y, int32_t layer);
void NetMenu_DrawGlyphR1Column(int32_t y, int32_t layer);
// "%L1%" ending at `right`, at y 132.
void NetMenu_DrawGlyphL1RightAligned(int32_t right, uint32_t colour, int32_t layer);
int32_t NetMenu_MeasureGlyphL1();

// --- the scroll bar ---

// The menus' scroll bar (SysWin_DrawScrollBar) over `length` pixels down
// from (x, y) for `visible` of `total` rows from `position`. Every scroll
// bar of the online screens shares one pulse counter, one step per draw.
void NetMenu_DrawScrollBar(int32_t x, int32_t y, int32_t length, int32_t position, int32_t visible, int32_t total,
                           int32_t alpha, int32_t layer);
void NetMenu_DrawScrollBarOpaque(int32_t x, int32_t y, int32_t length, int32_t position, int32_t visible,
                                 int32_t total, int32_t layer);
int32_t NetMenu_ScrollPulse();
void NetMenu_ResetScrollPulse();

// --- rules, lines and plates ---

// The window sheet's rule stretched to 700 x 8 at (-45, y + 6), white, layer
// 0, into the list (null: the default list).
void NetMenu_DrawRule(DxDrawList* list, int32_t y);
// The rule 1280 wide centred on x, 4 pixels above y.
void NetMenu_DrawRuleCentred(int32_t x, int32_t y, int32_t layer);
// A plain 830 x 56 rectangle at (225, y - 54) on layer 106, while the old
// icon sheet is loaded.
void NetMenu_DrawBand(int32_t y, uint32_t colour);
// The icon sheet's line stretched to width at (x, y), then once more 256
// wide at the same place.
void NetMenu_DrawSeparator(int32_t x, int32_t y, int32_t width, uint32_t colour, int32_t layer);
void NetMenu_DrawSeparatorCentred(int32_t x, int32_t y, int32_t width, int32_t layer);
// The pause window's plates at (512, y).
void NetMenu_DrawPausePlate(int32_t y, int32_t alpha, int32_t layer);
void NetMenu_DrawPausePlate2(int32_t y, int32_t layer);
// The dialog framework's page arrows.
void NetMenu_DrawPageArrowRight(int32_t x, int32_t y, uint32_t colour, int32_t layer);
void NetMenu_DrawPageArrowLeft(int32_t x, int32_t y, uint32_t colour, int32_t layer);
