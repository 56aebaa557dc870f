// The tagged text drawer: system texts drawn with a bitmap font, where button
// tags ("%OK%") become pad marks or keyboard key glyphs by the key-guide mode
// and replace words ("<kg_return>") expand into their replacement, which may
// hold further tags. Lines are 24 pixels apart; "\n" and "\r\n" break them.
// A measuring twin gives a line's width so callers can centre or right-align
// it; it counts each tag as the larger of its mark and its keyboard keys, so
// the width does not jump when the guide alternates.
//
// Arguments as other screens pass them map onto these functions:
//   - (x, y, text, glyph set or texture, colour, layer, font, out width,
//     flags, line-start x, scale x, scale y, font index) is SysText_DrawTagged
//     when the scales are 100, else SysText_DrawTaggedScaled with the font's
//     slot: the line start is always x, and the flags are the outline flag;
//   - SysText_MeasureTagged(font index, scale, text) and (text, font, scale x,
//     scale y) are SysText_MeasureTagged(text, scale x, scale y, font index);
//   - SysText_SetGlyphOffset(flag, offset) is SysText_SetLineOffset;
//   - SysText_DrawTaggedAligned with an alignment mode is one of the three
//     aligned drawers below.
#pragma once
#include <cstdint>

#include "gfx/dx_texture.h"

class CBMFont;
class DxDrawList;

constexpr int32_t kSysTextLineHeight = 24;

// The list the drawer queues into (null: the default list).
void SysText_SetDrawList(DxDrawList* list);
// With flag nonzero, plain glyphs sit at line top + value instead of being
// centred in the 24-pixel line by the font's line height.
void SysText_SetLineOffset(int32_t flag, int32_t value);
// The keyboard glyph texture; without it keyboard guides draw nothing.
void SysText_SetKeyGlyphTexture(DxTexHandle texture);
DxTexHandle SysText_KeyGlyphTexture();
// Drawer state back to its start values (tests, language reload).
void SysText_ResetDrawer();

// Queues text with its left edge at x and the first line's top at y, with
// the given font; fontIndex (-1 the default slot) picks the font whose line
// height centres the glyphs. Marks come from markTexture (null: pad marks
// are skipped and take no room). With outline set, every mark and key glyph
// is queued again at the four diagonal one-pixel offsets in black, after
// (and so underneath) itself. Returns the last line's width, also through
// outWidth when given.
int32_t SysText_DrawTagged(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                           int32_t layer, CBMFont* font, int32_t* outWidth, bool outline, int32_t fontIndex);

// The font of slot fontIndex (-1 the default slot, an empty slot falls back
// to slot 0) at user scales scaleX and scaleY percent (-1 = 100) for this
// call; 0 without a font.
int32_t SysText_DrawTaggedScaled(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                 int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex);

// The width of the widest line of text as the scaled drawer draws it.
int32_t SysText_MeasureTagged(const char* text, int32_t scaleX, int32_t scaleY, int32_t fontIndex);

// The scaled drawer with the left edge at x, centred on x, or ending at x.
// All three measure and draw with the same font slot.
int32_t SysText_DrawTaggedAligned(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                  int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex);
int32_t SysText_DrawTaggedCentred(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                  int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex);
int32_t SysText_DrawTaggedRight(int32_t x, int32_t y, const char* text, DxTexHandle markTexture, uint32_t colour,
                                int32_t layer, bool outline, int32_t scaleX, int32_t scaleY, int32_t fontIndex);
