// Keyboard key glyphs: the 97 key pictures of the keyboard glyph texture, the
// glyph of a Windows virtual-key code, and the keys a button tag stands for
// in a keyboard key guide.
//
// The glyphs are 32 x 32 cells in nine rows 32 pixels apart from y 224, x at
// 32 x the position in the row: letters A-Z (0-25), digits 1-9 and 0
// (26-35), F1-F12 (36-47), numpad 1-9 and 0 (48-57), numpad / * - . + and
// separator (58-63), Insert, Delete, Home, End, Page Up, Page Down, Tab,
// Space, Enter, Backspace, Escape (64-74), twelve punctuation keys (75-86),
// the arrows up, down, left, right (87-90) and left/right Shift, Control,
// Alt (91-96).
//
// The keyboard player keys name the same operations KeyGlyph_FindByCode,
// KeyGlyph_GetCell and KeyGlyph_ListForButton(kind, player): they are
// KeyGuide_GlyphOfKey, KeyGlyph_Cell and KeyGuide_GlyphsForTag(code,
// configuration) here, and KeyGlyph_Draw is SysText_DrawKeyGlyph.
#pragma once
#include <array>
#include <cstdint>

#include "gfx/dx_texture.h"

class DxDrawList;

constexpr int32_t kKeyGlyphCount = 97;
constexpr int32_t kKeyGlyphLast = kKeyGlyphCount - 1;

struct KeyGlyph {
    int16_t width, height;
    int16_t srcX, srcY;
};
extern const std::array<KeyGlyph, kKeyGlyphCount> KeyGlyphTable;

// The cell of a glyph; an index outside 0-96 is a 1 x 1 cell at (0, 0) that
// shows nothing of note.
KeyGlyph KeyGlyph_Cell(int32_t glyph);

// The glyph of a virtual-key code, -1 for a key without one.
int32_t KeyGuide_GlyphOfKey(int32_t virtualKey);
// The virtual-key code a glyph shows (0 outside 0-96).
int32_t KeyGuide_KeyOfGlyph(int32_t glyph);

// What the key guide reads of the game settings record: the two keyboard
// configurations (byte i holds the virtual-key code of assignment i), the
// two-player keyboard option, the key-guide mode setting and the glyph kind.
// The settings code fills it; empty until then.
constexpr int32_t kKeyGuideConfigBytes = 16;
struct KeyGuideSettings {
    uint8_t configurations[2][kKeyGuideConfigBytes] = {};
    uint8_t twoPlayerKeyboard = 0;
    int32_t keyGuideMode = 0;
    int32_t glyphKind = 0;
};
extern KeyGuideSettings g_KeyGuideSettings;

// The glyphs that a tag shows for keyboard configuration 0 or 1, in drawing
// order. Tags without keys (the pad-only marks and the symbols) and other
// configurations give an empty list. Keys without a glyph (unassigned bytes)
// are left out, so one empty assignment never hides the keys after it.
constexpr int32_t kKeyGuideMaxKeys = 4;
struct KeyGuideGlyphList {
    int32_t count = 0;
    int32_t glyphs[kKeyGuideMaxKeys + 1] = {-1, -1, -1, -1, -1};  // ends with -1
};
KeyGuideGlyphList KeyGuide_GlyphsForTag(int32_t code, int32_t configuration);

// The larger sum of glyph widths over the two configurations (0 for a tag
// without keys): the room a tag needs whichever keyboard it shows.
int32_t SysText_KeyGlyphsWidth(int32_t code);

// Queues a glyph centred on (x, y) at scale x and y percent (the width
// scales about the centre, the height grows downwards from y - height / 2).
void SysText_DrawKeyGlyph(DxDrawList* list, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY, int32_t glyph,
                          DxTexHandle texture, uint32_t colour, int32_t layer);
