// The layout of a guide text at the foot of a screen: where its left edge
// goes for an alignment, and the marquee of a text too wide for the screen.
#pragma once
#include <cstdint>

enum GuideAlign : int32_t {
    kGuideAlignLeft = 0,   // left edge at x + 32
    kGuideAlignRight = 1,  // right edge 64 pixels left of x
    kGuideAlignCentre = 2,
};

// The left edge of a guide text of `width` laid out from anchor x, before
// any scrolling; true in *fullWidth when the edge had to be moved to x 40.
int32_t SysText_GuideLeftEdge(int32_t x, int32_t align, int32_t width, bool* fullWidth);

// How far a full-width text of `width` has scrolled left at `clock` frames:
// a text up to 1200 pixels wide stays. A wider one overflows by
// |1176 - width| pixels (40 more up to 1280 wide) and runs a cycle of
// overflow + 240 frames: still for 120, then a pixel a frame until the
// whole overflow has passed, then still to the cycle's end.
int32_t SysText_GuideScroll(int32_t width, int32_t clock);

// Lays text out from the anchor x: *x becomes its left edge with the
// marquee applied, *width its width measured at scale x and y percent in
// font slot `font`. The layout never moves the line's y, so it takes none.
// True when the text takes the full width (its edge was moved to x 40).
bool SysText_LayoutGuide(int32_t* x, int32_t align, const char* text, int32_t clock, int32_t* width,
                         int32_t scaleX, int32_t scaleY, int32_t font);
