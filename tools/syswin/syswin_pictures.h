// The system sheets' pictures, painted with Cairo in the sample art's
// cel-shaded look (flat shades, a dark outline, the dusk palette): the
// window skin's help picture and the controller select's controllers.
// Each is painted on a clear picture the size of its sheet, at the
// rectangle the game draws it from; the tool lays it over the sheet.
#pragma once
#include <cstdint>

#include "gfx/image_pixels.h"

// The help picture of the pause body's footer: a little dusk courtyard (the
// sky, the sun going down, a temple roof and a lantern) in a gold frame,
// filling the rectangle.
void SysArt_PaintHelpPicture(ImagePixels& sheet, int32_t x, int32_t y, int32_t w, int32_t h);

// A search mode's tag: a rounded capsule in the colour of the mode's icon
// (the online search dialogs draw it beside the icon), filling the
// rectangle; the tool letters it.
void SysArt_PaintModeTag(ImagePixels& sheet, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);

// Controller select pictures, each in a 256 x 160 cell whose lower third the
// pad's panel covers, so the drawing keeps to the upper 96 pixels. `lit`
// paints the confirmed look (a warm gold body).
enum SysArtController : int32_t {
    kSysArtPad = 0,         // a pad with a cross and four buttons
    kSysArtPadSticks = 1,   // a pad with two sticks as well
    kSysArtKeyboard = 2,    // a keyboard
};
void SysArt_PaintController(ImagePixels& sheet, int32_t cellX, int32_t cellY, SysArtController kind, bool lit);
