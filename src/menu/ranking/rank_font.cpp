/*
 * Turns numbers and names into lists of glyph rectangles and queues them for drawing. Most layouts
 * format their value as text, then walk it with a pen position, taking cells from the character
 * grid through GridGlyph or from the digit strip through AddStrip. Layouts need no picture; Queue
 * reads the font's colour and layer at the moment of the call, so both must be set before a draw.
 */
#include "menu/ranking/rank_font.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "gfx/draw_list.h"
#include "gfx/image_file.h"
#include "menu/ranking/rank_lists.h"

namespace {
constexpr int32_t kCellW = 48, kCellH = 40, kCellsPerRow = 10;
constexpr int32_t kStripW = 24, kStripH = 32;
constexpr int32_t kStripPoint = 11;
constexpr int32_t kStripPercentX = 288;
constexpr int32_t kStripWinWordX = 312;

// The source is a full 48 x 40 cell and w and h only scale it. 'A' is code 65, cell 33, so column
// 3 of row 3 at (144, 120). Codes below 32 would give a negative cell.
RankGlyph GridGlyph(int32_t x, int32_t y, int32_t code, int32_t w, int32_t h) {
    const int32_t cell = code - 32;
    return {x, y, w, h, cell % kCellsPerRow * kCellW, cell / kCellsPerRow * kCellH, kCellW, kCellH};
}

// A character of a number text as a strip cell. A blank has no cell: it
// takes its room and draws nothing.
void AddStrip(RankGlyphs& out, int32_t x, int32_t y, char ch) {
    if (ch == ' ') return;
    // A digit is its own cell number, so '7' starts at x 168. Only digits, the point and blanks
    // belong here.
    const int32_t cell = ch == '.' ? kStripPoint : ch - '0';
    const int32_t sw = cell == 13 ? 2 * kStripW : kStripW;
    out.push_back({x, y, kStripW, kStripH, cell * kStripW, kRankStripY, sw, kStripH});
}

// Small glyph-grid characters along a text (blanks take their room).
void AddSmallText(RankGlyphs& out, int32_t x, int32_t y, const char* text, int32_t w, int32_t h, int32_t advance,
                  int32_t pointAdvance) {
    for (const char* p = text; *p; ++p) {
        if (*p != ' ') out.push_back(GridGlyph(x, y, uint8_t(*p), w, h));
        x += *p == '.' ? pointAdvance : advance;
    }
}
}  // namespace

RankGlyphs RankFont_LayoutText(int32_t x, int32_t y, const char* text, int32_t advance) {
    RankGlyphs out;
    if (!text) return out;
    // Codes below 32 draw nothing but still advance the pen. The cast keeps bytes from 128 up
    // positive where char is signed.
    for (const char* p = text; *p; ++p, x += advance)
        if (uint8_t(*p) >= 32) out.push_back(GridGlyph(x, y, uint8_t(*p), kCellW, kCellH));
    return out;
}

RankGlyphs RankFont_LayoutRank(int32_t x, int32_t y, int32_t row) {
    RankGlyphs out;
    if (row < 0 || row > 9) return out;
    // Tenth place needs two digits, set closer together than a full cell, with the suffix moved
    // right to make room.
    if (row == 9) {
        out.push_back(GridGlyph(x, y, '1', kCellW, kCellH));
        out.push_back(GridGlyph(x + 26, y, '0', kCellW, kCellH));
        out.push_back(GridGlyph(x + 64, y, kRankSuffixFirst + 3, kCellW, kCellH));
        return out;
    }
    out.push_back(GridGlyph(x + 16, y, '1' + row, kCellW, kCellH));
    // Rows count from 0: row 1 draws '2' with code 128, and rows 3 to 8 share code 130.
    out.push_back(GridGlyph(x + 54, y, kRankSuffixFirst + (row < 3 ? row : 3), kCellW, kCellH));
    return out;
}

RankGlyphs RankFont_LayoutScore14(int32_t x, int32_t y, uint64_t value) {
    char text[48];
    // Two zero-padded halves of seven digits: 12345678901 becomes 0001234 and 5678901.
    std::snprintf(text, sizeof text, "%07" PRIu64 "%07" PRIu64, value / 10000000u, value % 10000000u);
    RankGlyphs out;
    for (int32_t i = 0; i < 14 && text[i]; ++i) AddStrip(out, x + 22 * i, y, text[i]);
    return out;
}

RankGlyphs RankFont_LayoutWins(int32_t x, int32_t y, uint32_t value) {
    char text[16];
    // Padded with blanks to eight places, so the units digit stays put and the word after it
    // starts at 8 * 22 = 176.
    std::snprintf(text, sizeof text, "%8u", value);
    RankGlyphs out;
    for (int32_t i = 0; i < 8 && text[i]; ++i) AddStrip(out, x + 22 * i, y, text[i]);
    out.push_back({x + 176, y, kStripW, kStripH, kStripWinWordX, kRankStripY, 2 * kStripW, kStripH});
    return out;
}

RankGlyphs RankFont_LayoutBigNumber(int32_t x, int32_t y, uint64_t value) {
    char text[32];
    const int32_t length = std::snprintf(text, sizeof text, "%" PRIu64, value);
    RankGlyphs out;
    // Here x is the right edge. The digits are laid from the last one leftwards, so 345 at x 870
    // puts the 5 at 848, the 4 at 826 and the 3 at 804.
    for (int32_t i = length - 1, pen = x - 22; i >= 0; --i, pen -= 22) AddStrip(out, pen, y, text[i]);
    return out;
}

RankGlyphs RankFont_LayoutShare(int32_t x, int32_t y, int32_t value) {
    char text[32];
    // The value is in hundredths of a percent: 1234 becomes " 12.34" and 10000 becomes "100.00".
    // Both are six characters, so the percent sign lands at x + 120 either way.
    std::snprintf(text, sizeof text, "%3d.%02d", value / 100, value % 100);
    RankGlyphs out;
    int32_t p = 0;
    for (int32_t i = 0; i < 6 && text[i]; ++i) {
        // The point is pulled 6 left and takes 16 instead of 22, closing the gap around its narrow
        // shape.
        if (text[i] == '.') p -= 6;
        AddStrip(out, x + p, y, text[i]);
        p += text[i] == '.' ? 16 : 22;
    }
    out.push_back({x + p, y, kStripW, kStripH, kStripPercentX, kRankStripY, kStripW, kStripH});
    return out;
}

RankGlyphs RankFont_LayoutTime(int32_t x, int32_t y, uint32_t packed) {
    char text[32];
    // Zero stands for no time and shows dashes in place of digits.
    if (packed == 0) {
        std::snprintf(text, sizeof text, "--'--\"--");
    } else {
        const uint32_t minutes = packed >> 16, seconds = packed >> 8 & 0xFF, hundredths = packed & 0xFF;
        // The limits hold each field to two digits, so the text keeps its eight characters
        // whatever the packed value holds.
        std::snprintf(text, sizeof text, "%02u'%02u\"%02u", minutes > 99 ? 99 : minutes, seconds > 59 ? 59 : seconds,
                      hundredths > 99 ? 99 : hundredths);
    }
    RankGlyphs out;
    for (int32_t i = 0; text[i]; ++i) out.push_back(GridGlyph(x + 28 * i, y, uint8_t(text[i]), kCellW, kCellH));
    return out;
}

RankGlyphs RankFont_LayoutTenths(int32_t x, int32_t y, int32_t value) {
    char text[32];
    // 305 becomes " 30.5"; the blank keeps the point in one place for totals up to 999.9.
    std::snprintf(text, sizeof text, "%3d.%01d", value / 10, value % 10);
    text[5] = '\0';
    RankGlyphs out;
    int32_t pen = x - 34;
    for (const char* p = text; *p; ++p) {
        if (*p == '.') pen -= 4;
        if (*p != ' ') out.push_back(GridGlyph(pen, y, uint8_t(*p), 24, 28));
        pen += *p == '.' ? 12 : 14;
    }
    return out;
}

RankGlyphs RankFont_LayoutMatchup(int32_t x, int32_t y, int32_t value) {
    char text[16];
    int32_t spacing = 20;
    int32_t start;
    // Below 0 is a cell without a value and shows dashes; 100 and above shows a plain 10.
    // Otherwise 55 reads "5.5" and 50 just "5". Each case moves the start left by about half its
    // width to centre the text on x.
    if (value < 0 || value > 99) {
        std::snprintf(text, sizeof text, "%s", value < 0 ? "--" : "10");
        start = x - 2 * spacing / 2;
    } else if (value % 10 != 0) {
        std::snprintf(text, sizeof text, "%1d.%01d", value / 10, value % 10);
        spacing = 12;
        start = x - 3 * spacing / 2 - 4;
    } else {
        std::snprintf(text, sizeof text, "%01d", value / 10);
        start = x - spacing / 2;
    }
    RankGlyphs out;
    AddSmallText(out, start, y, text, 24, 28, spacing, spacing);
    return out;
}

RankGlyphs RankFont_LayoutDeviation(int32_t x, int32_t y, int32_t value) {
    // The sign is split off because -7 / 10 is 0 and -7 % 10 is -7, which would lose the form;
    // this way -7 reads "(-0.7)" and 0 reads "(+0.0)".
    const int32_t magnitude = value < 0 ? -value : value;
    char text[32];
    std::snprintf(text, sizeof text, "(%c%d.%01d)", value < 0 ? '-' : '+', magnitude / 10, magnitude % 10);
    RankGlyphs out;
    int32_t p = 0;
    for (const char* c = text; *c; ++c) {
        if (*c == '.') p -= 2;
        out.push_back(GridGlyph(x + p, y, uint8_t(*c), 16, 20));
        p += *c == '.' ? 8 : 10;
    }
    return out;
}

CRankFontResource::~CRankFontResource() { Release(); }

void CRankFontResource::Load() {
    // A second load frees the earlier picture before its handle is overwritten.
    if (loaded) Release();
    picture = DxTex_LoadFromFile("./grpdat/Ranking/name_font00");
    loaded = picture ? 1 : 0;
}

void CRankFontResource::Release() {
    RankPicture_Release(picture);
    loaded = 0;
}

void CRankFontResource::Queue(const RankGlyphs& glyphs) const {
    if (!loaded) return;
    for (const RankGlyph& g : glyphs)
        DrawList_AddTexRect(nullptr, picture, g.x, g.y, g.w, g.h, g.sx, g.sy, g.sw, g.sh, colour, 0, layer, 1);
}
