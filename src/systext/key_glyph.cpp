/*
 * Turns button tags into keyboard key pictures and draws them. A tag code selects configuration
 * bytes, each byte gives a virtual-key code from g_KeyGuideSettings, the code is searched in the
 * glyph table, and the glyph's index gives its cell on the texture. The width query and the guide
 * lists share this path, so a change in the settings shows in both at the next call.
 */
#include "systext/key_glyph.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "systext/button_tag.h"

KeyGuideSettings g_KeyGuideSettings;

namespace {
constexpr int32_t kCell = 32;
constexpr int32_t kFirstRowY = 224;
// The first glyph of each row of the texture, and the end of the last.
constexpr int32_t kRowStarts[] = {0, 13, 26, 36, 48, 58, 64, 75, 87, kKeyGlyphCount};

// Lays each row out from x 0, one cell per glyph. Glyph 40 (F5) lies in row 3, which starts at
// glyph 36, so its cell is at x (40 - 36) * 32 = 128 and y 224 + 3 * 32 = 320.
constexpr std::array<KeyGlyph, kKeyGlyphCount> BuildTable() {
    std::array<KeyGlyph, kKeyGlyphCount> table{};
    for (int32_t row = 0; row + 1 < int32_t(std::size(kRowStarts)); ++row)
        for (int32_t glyph = kRowStarts[row]; glyph < kRowStarts[row + 1]; ++glyph)
            table[size_t(glyph)] = {kCell, kCell, int16_t((glyph - kRowStarts[row]) * kCell),
                                    int16_t(kFirstRowY + row * kCell)};
    return table;
}

// The virtual-key code of each glyph, in glyph order.
constexpr uint8_t kGlyphKeys[kKeyGlyphCount] = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,  // F1-F12
    97, 98, 99, 100, 101, 102, 103, 104, 105, 96,                // numpad 1-9, 0
    111, 106, 109, 110, 107, 108,                                // numpad / * - . + separator
    45, 46, 36, 35, 33, 34,                                      // Insert Delete Home End PgUp PgDn
    9, 32, 13, 8, 27,                                            // Tab Space Enter Backspace Escape
    189, 192, 219, 187, 186, 222, 221, 188, 190, 191, 226, 220,  // punctuation
    38, 40, 37, 39,                                              // up down left right
    160, 161, 162, 163, 164, 165,                                // Shift, Control, Alt (left, right)
};

// Which configuration bytes each tag shows, in drawing order (-1 ends).
struct TagKeys {
    int32_t code;
    // Indexes into a configuration's 16 bytes, not key codes. A tag that uses all four entries
    // needs no -1, as the loop over them ends by itself.
    int8_t bytes[kKeyGuideMaxKeys];
};
constexpr TagKeys kTagKeys[] = {
    {kTagDpadOn, {0, 3, 2, 1}}, {kTagDpadV, {0, 2, -1, -1}}, {kTagDpadH, {3, 1, -1, -1}},
    {kTagCircle, {4, -1, -1, -1}}, {kTagCross, {5, -1, -1, -1}}, {kTagTriangle, {7, -1, -1, -1}},
    {kTagSquare, {6, -1, -1, -1}}, {kTagL1, {9, -1, -1, -1}},  {kTagL2, {13, -1, -1, -1}},
    {kTagL3, {15, -1, -1, -1}},    {kTagR1, {8, -1, -1, -1}},  {kTagR2, {12, -1, -1, -1}},
    {kTagR3, {14, -1, -1, -1}},    {kTagStart, {10, -1, -1, -1}}, {kTagSelect, {11, -1, -1, -1}},
    {kTagDpadL, {3, -1, -1, -1}},  {kTagDpadR, {1, -1, -1, -1}},
};

bool ValidGlyph(int32_t glyph) { return glyph >= 0 && glyph <= kKeyGlyphLast; }
}  // namespace

// The initialiser is a constant expression, so the table is filled before any dynamic
// initialisation can read it.
const std::array<KeyGlyph, kKeyGlyphCount> KeyGlyphTable = BuildTable();

KeyGlyph KeyGlyph_Cell(int32_t glyph) { return ValidGlyph(glyph) ? KeyGlyphTable[size_t(glyph)] : KeyGlyph{1, 1, 0, 0}; }

// No glyph has key code 0, so an unassigned byte of 0 finds nothing and gives -1.
int32_t KeyGuide_GlyphOfKey(int32_t virtualKey) {
    for (int32_t glyph = 0; glyph < kKeyGlyphCount; ++glyph)
        if (kGlyphKeys[glyph] == virtualKey) return glyph;
    return -1;
}

int32_t KeyGuide_KeyOfGlyph(int32_t glyph) { return ValidGlyph(glyph) ? kGlyphKeys[glyph] : 0; }

KeyGuideGlyphList KeyGuide_GlyphsForTag(int32_t code, int32_t configuration) {
    KeyGuideGlyphList list;
    // Rejects other configurations before the number is used as an array index.
    if (configuration != 0 && configuration != 1) return list;
    for (const TagKeys& entry : kTagKeys) {
        if (entry.code != code) continue;
        for (const int8_t byte : entry.bytes) {
            if (byte < 0) break;
            const int32_t glyph = KeyGuide_GlyphOfKey(g_KeyGuideSettings.configurations[configuration][byte]);
            // The count grows only for a key with a glyph, so the list has no gaps: bytes giving
            // A, nothing and D leave glyphs 0 and 3 with a count of 2.
            if (glyph >= 0) list.glyphs[list.count++] = glyph;
        }
        break;
    }
    // The count is at most 4 and the array has 5 places, so the end mark always fits.
    list.glyphs[list.count] = -1;
    return list;
}

// A tag with four assigned keys in one configuration and two in the other gives max(4 * 32, 2 *
// 32) = 128.
int32_t SysText_KeyGlyphsWidth(int32_t code) {
    int32_t widest = 0;
    for (int32_t configuration = 0; configuration < 2; ++configuration) {
        const KeyGuideGlyphList list = KeyGuide_GlyphsForTag(code, configuration);
        int32_t width = 0;
        for (int32_t i = 0; i < list.count; ++i) width += KeyGlyph_Cell(list.glyphs[i]).width;
        widest = std::max(widest, width);
    }
    return widest;
}

void SysText_DrawKeyGlyph(DxDrawList* list, int32_t x, int32_t y, int32_t scaleX, int32_t scaleY, int32_t glyph,
                          DxTexHandle texture, uint32_t colour, int32_t layer) {
    const KeyGlyph cell = KeyGlyph_Cell(glyph);
    // 100 is full size, and the division drops fractions: a 32-pixel cell at 50 percent becomes 16
    // wide and starts at x - 8.
    const int32_t width = cell.width * scaleX / 100;
    const int32_t height = cell.height * scaleY / 100;
    // The top edge uses the unscaled height, so at 50 percent a glyph covers y - 16 to y. The
    // source rectangle stays the full cell.
    DrawList_AddTexRect(list, texture, x - width / 2, y - cell.height / 2, width, height, cell.srcX, cell.srcY,
                        cell.width, cell.height, colour, 0, layer, 1);
}
