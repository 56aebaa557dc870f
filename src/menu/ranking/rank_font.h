// The ranking boards' picture font ("./grpdat/Ranking/name_font00"): a glyph
// grid of 48 x 40 cells, ten to a row, from character code 32 (codes 127-130
// are the rank suffixes for 1st, 2nd, 3rd and the rest), and a strip of
// 24 x 32 digit cells at y 440 (cell n at x 24n: digits 0-9, 11 the point,
// 12 the percent sign, and a 48-wide word after a win count at x 312).
//
// Each drawer lays its text out as a list of glyphs (RankFont_Layout...,
// pure and testable) and queues them in the font's colour and layer.
// Nothing draws while the picture is missing.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/dx_texture.h"

// One glyph: where it goes and which source rectangle of the picture it takes.
struct RankGlyph {
    int32_t x, y, w, h;
    int32_t sx, sy, sw, sh;
};
using RankGlyphs = std::vector<RankGlyph>;

constexpr int32_t kRankSuffixFirst = 127;
constexpr int32_t kRankStripY = 440;

RankGlyphs RankFont_LayoutText(int32_t x, int32_t y, const char* text, int32_t advance);
RankGlyphs RankFont_LayoutRank(int32_t x, int32_t y, int32_t row);
RankGlyphs RankFont_LayoutScore14(int32_t x, int32_t y, uint64_t value);
RankGlyphs RankFont_LayoutWins(int32_t x, int32_t y, uint32_t value);
RankGlyphs RankFont_LayoutBigNumber(int32_t x, int32_t y, uint64_t value);
RankGlyphs RankFont_LayoutShare(int32_t x, int32_t y, int32_t value);
RankGlyphs RankFont_LayoutTime(int32_t x, int32_t y, uint32_t packed);
RankGlyphs RankFont_LayoutTenths(int32_t x, int32_t y, int32_t value);
RankGlyphs RankFont_LayoutMatchup(int32_t x, int32_t y, int32_t value);
RankGlyphs RankFont_LayoutDeviation(int32_t x, int32_t y, int32_t value);

class CRankFontResource {
public:
    virtual ~CRankFontResource();
    void Load();
    void Release();

    void DrawText(int32_t x, int32_t y, const char* text) const { Queue(RankFont_LayoutText(x, y, text, 40)); }
    void DrawTextNarrow(int32_t x, int32_t y, const char* text) const { Queue(RankFont_LayoutText(x, y, text, 28)); }
    void DrawRank(int32_t x, int32_t y, int32_t row) const { Queue(RankFont_LayoutRank(x, y, row)); }
    void DrawScore14(int32_t x, int32_t y, uint64_t value) const { Queue(RankFont_LayoutScore14(x, y, value)); }
    void DrawWins(int32_t x, int32_t y, uint32_t value) const { Queue(RankFont_LayoutWins(x, y, value)); }
    void DrawBigNumber(int32_t x, int32_t y, uint64_t value) const { Queue(RankFont_LayoutBigNumber(x, y, value)); }
    void DrawShare(int32_t x, int32_t y, int32_t value) const { Queue(RankFont_LayoutShare(x, y, value)); }
    void DrawTime(int32_t x, int32_t y, uint32_t packed) const { Queue(RankFont_LayoutTime(x, y, packed)); }
    void DrawTenths(int32_t x, int32_t y, int32_t value) const { Queue(RankFont_LayoutTenths(x, y, value)); }
    void DrawMatchup(int32_t x, int32_t y, int32_t value) const { Queue(RankFont_LayoutMatchup(x, y, value)); }
    void DrawDeviation(int32_t x, int32_t y, int32_t value) const { Queue(RankFont_LayoutDeviation(x, y, value)); }

    int32_t loaded = 0;
    DxTexHandle picture = nullptr;
    int32_t layer = 100;
    uint32_t colour = 0xFFFFFFFFu;

private:
    void Queue(const RankGlyphs& glyphs) const;
};
