/*
 * Draws the ranking boards: CRankingBoard::Draw slides the title in, then hands over to the
 * board's own DrawRows. Score and win boards go through DrawEntryRow with kept entries, while
 * boards without data go through DrawPlaceholderRow with sample names and figures worked out from
 * the row number. The usage board and the chart read their lists, which must be built beforehand.
 * All of them share the owner's pictures and its one font, whose layer and colour are set again
 * before use.
 */
#include "menu/ranking/ranking_boards.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/records/chara_table.h"
#include "files/code_page.h"
#include "gfx/bm_font.h"
#include "gfx/draw_list.h"
#include "menu/ranking/ranking_scene.h"
#include "replay/save/save_record_rules.h"

namespace {
constexpr uint32_t kLightRed = 0xFFA0A0u;
constexpr uint32_t kLightBlue = 0xA0A0FFu;
constexpr int32_t kChartLeft = 210;
constexpr int32_t kChartTop = 94;
// The boards whose data this machine does not keep show the sample board's
// rows: a place and a player name each, in the language's own words.
constexpr int32_t kSampleNameFirst = 10;

// Expects 0 to 1: 0.5 gives 127 in the top byte, while a value above 1 would overflow it.
uint32_t AlphaByte(float alpha) { return uint32_t(int32_t(alpha * 255.0f)) << 24; }

void TexRect(DxTexHandle picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, int32_t sw,
             int32_t sh, uint32_t colour, int32_t layer) {
    DrawList_AddTexRect(nullptr, picture, x, y, w, h, sx, sy, sw, sh, colour, 0, layer, 1);
}

// The ranking font in the row's layer and colour.
const CRankFontResource& RowFont(CRankingScene& owner, int32_t layer, uint32_t colour) {
    // This changes the one shared font, so the returned reference keeps this look only until the
    // next call.
    owner.font.layer = layer;
    owner.font.colour = colour;
    return owner.font;
}
}  // namespace

// Each row starts 4 frames after the one above and gains 4 percent a frame, so it takes 25 frames.
// Row 2 at frame 18 is at 4 * (18 - 8) = 40 percent, and row 9 is full at frame 61.
float RankingRow_Alpha(int32_t n, int32_t r) {
    if (n <= 4 * r) return 0.0f;
    return float(std::min(4 * (n - 4 * r), 100)) / 100.0f;
}

uint32_t RankingRow_Colour(float alpha, uint32_t rgb) { return AlphaByte(alpha) | (rgb & 0xFFFFFFu); }

// Worked in 64 bits because row 0 is already 99999999900, too large for 32.
uint64_t RankingScoreAttack_Value(int32_t r) { return uint64_t(20 - r) * 4999999995ull; }

// Counts 60 frames to the second and packs the fields as RankFont_LayoutTime unpacks them. 120013
// frames are 2000 seconds and 13 frames, which gives 33 minutes, 20 seconds and 21 hundredths.
uint32_t Ranking_PackFrames(uint32_t frames) {
    const uint32_t seconds = frames / 60;
    const uint32_t hundredths = frames % 60 * 100 / 60;
    return (seconds / 60) << 16 | (seconds % 60) << 8 | hundredths;
}

uint32_t RankingTimeAttack_Value(int32_t r) { return Ranking_PackFrames(120013u + 18001u * uint32_t(r)); }

// The length is bounded because a name may fill the whole array with no terminator.
std::string RankEntry_Name(const char (&name)[kRankNameBytes]) { return std::string(name, strnlen(name, kRankNameBytes)); }

// Splits the chart into m opponent columns and a total column at least three times as wide, which
// also takes the rounding remainder. With m = 20, f is 1030 / 23 = 44, w is 1030 - 880 = 150 and h
// is 27. m must not be 0.
DiagramGrid RankingDiagram_Grid(int32_t m) {
    const int32_t f = 1030 / (m + 3);
    return {f, 1030 - m * f, 550 / m};
}

int32_t RankingCardRip_Chara(int32_t r) {
    const std::vector<int32_t>& order = g_BtlCharaTable.order;
    int32_t count = 0;
    // Runs from the end of the order down to index 1, leaving index 0 out. With an order of 5, 3,
    // 8, all selectable, row 0 gets 8, row 1 gets 3, and row 2 finds no more and falls back to its
    // own number.
    for (size_t i = order.size(); i-- > 1;) {
        const int32_t chara = order[i];
        if (chara < int32_t(g_BtlCharaTable.entries.size()) && BtlCharaTbl_IsSelectable(chara) && ++count == r + 1)
            return chara;
    }
    return r;
}

int32_t CRankingBoard::Draw() {
    if (!active || !owner) return 0;
    const int32_t n = frameCounter;
    // The title is fully in after 13 frames. Until then its pieces stand up to 64 outside their
    // places, the left one further left and the right one further right: at frame 5, b is 0.4 and
    // c is 38.
    const float b = float(std::min(8 * n, 100)) / 100.0f;
    const int32_t c = int32_t((1.0f - b) * 64.0f);
    const uint32_t title = RankingRow_Colour(b);
    DxTexHandle band = owner->boardPictures[size_t(picture)];
    TexRect(band, 96 - c, 24, 1024, 64, 0, 0, 1024, 64, title, layer);
    if (twoPiece) TexRect(band, 848 + c, 24, 384, 64, 640, 64, 384, 64, title, layer);
    DrawList_AddSolidRect(nullptr, 0, 80, 1280, 4, 0xFFFFFFFFu, layer, 1);
    DrawRows();
    return 1;
}

// Takes the row's frame and place number together, since r is both the position on screen and the
// place shown.
void CRankingBoard::FinishRow(int32_t r, uint32_t colour) const {
    TexRect(owner->rowFramePicture, RowX(r), RowY(r), 896, 48, 0, 0, 896, 48, colour, layer);
    RowFont(*owner, layer + 1, colour).DrawRank(RowX(r), RowY(r) + 4, r);
}

void CRankingBoard::DrawBand(int32_t r, int32_t dx, int32_t width, uint32_t colour) const {
    // The band lies below the title pieces in the same board picture, from y 96, and is drawn at
    // its source size.
    TexRect(owner->boardPictures[size_t(picture)], RowX(r) + dx, RowY(r), width, 32, 0, 96, width, 32, colour, layer);
}

void CRankingBoard::DrawFace(int32_t r, int32_t chara, bool cardFace, uint32_t colour) const {
    const CRankCharaResource* pictures = owner->Pictures(chara);
    DxTexHandle face = pictures ? (cardFace ? pictures->cardFace : pictures->scoreFace) : nullptr;
    // A character without pictures just leaves its face out; the rest of the row still draws.
    if (face) TexRect(face, RowX(r) + 2, RowY(r), 512, 48, 0, 0, 512, 48, colour, layer);
}

void CRankingBoard::DrawPlaceholderTexts(int32_t r, int32_t textX) const {
    CBMFont* font = BMFont_Get(-1);
    if (!font || !owner) return;
    const float a = RankingRow_Alpha(frameCounter, r);
    // The table is in the language's code page, as the font reads it.
    const CCsvTextData& sample = owner->sampleText;
    // Row r pairs text r, the place, with text 10 + r, the name: row 3 reads 3 and 13. More than
    // ten rows would run the places into the names.
    font->DrawString(nullptr, textX, RowY(r) + 6, sample.Get(uint32_t(r)), RankingRow_Colour(a, 0xFF0000u), layer + 2);
    font->DrawString(nullptr, textX, RowY(r) + 20, sample.Get(uint32_t(kSampleNameFirst + r)), RankingRow_Colour(a),
                     layer + 1);
}

void CRankingBoard::DrawEntryRow(int32_t r, int32_t chara, const char (&name)[kRankNameBytes],
                                 const std::function<void(const CRankFontResource&)>& value) const {
    const uint32_t colour = RankingRow_Colour(RankingRow_Alpha(frameCounter, r));
    DrawBand(r, 336, 640, colour);
    DrawFace(r, chara, false, colour);
    const CRankFontResource& font = RowFont(*owner, layer + 1, colour);
    // The callback runs at once with the font already set for this row, so callers can capture
    // their loop variables by reference.
    value(font);
    font.DrawText(RowX(r) + 750, RowY(r) + 4, RankEntry_Name(name).c_str());
    FinishRow(r, colour);
}

void CRankingScene_Score::DrawRows() {
    for (int32_t r = 0; r < kRankingRows; ++r) {
        const ScoreRankEntry entry = ScoreRank_Get(r);
        DrawEntryRow(r, entry.chara, entry.name, [&](const CRankFontResource& font) {
            font.DrawScore14(RowX(r) + 400, RowY(r) + 14, uint64_t(entry.score));
        });
    }
}

void CRankingScene_VsWin::DrawRows() {
    for (int32_t r = 0; r < kRankingRows; ++r) {
        const VsWinRankEntry entry = VsWinRank_Get(r);
        DrawEntryRow(r, entry.chara, entry.name, [&](const CRankFontResource& font) {
            font.DrawWins(RowX(r) + 480, RowY(r) + 14, uint32_t(entry.wins));
        });
    }
}

// The board's own parts come first through the callback, which gets the row's faded colour. textX
// counts from the row's left edge, not the screen's.
void CRankingBoard::DrawPlaceholderRow(int32_t r, int32_t textX, const std::function<void(uint32_t)>& pictures) const {
    const uint32_t colour = RankingRow_Colour(RankingRow_Alpha(frameCounter, r));
    pictures(colour);
    DrawPlaceholderTexts(r, RowX(r) + textX);
    FinishRow(r, colour);
}

void CRankingScene_CardRIP::DrawRows() {
    for (int32_t r = 0; r < kRankingRows; ++r) {
        const int32_t chara = RankingCardRip_Chara(r);
        DrawPlaceholderRow(r, 350, [&](uint32_t colour) {
            DrawFace(r, chara, true, colour);
            // The x passed is the number's right edge. Figures fall from 99999999 in row 0 to
            // 55000008 in row 9.
            RowFont(*owner, layer + 1, colour).DrawBigNumber(RowX(r) + 870, RowY(r) + 14, 99999999u - 4999999u * uint32_t(r));
        });
    }
}

void CRankingScene_CardVs::DrawRows() {
    for (int32_t r = 0; r < kRankingRows; ++r)
        DrawPlaceholderRow(r, 200, [&](uint32_t colour) {
            DrawBand(r, 488, 480, colour);
            RowFont(*owner, layer + 1, colour).DrawWins(RowX(r) + 570, RowY(r) + 14, 99999u - 4999u * uint32_t(r));
        });
}

void CRankingScene_ScoreAttack::DrawRows() {
    for (int32_t r = 0; r < kRankingRows; ++r)
        DrawPlaceholderRow(r, 200, [&](uint32_t colour) {
            DrawBand(r, 520, 640, colour);
            // With no entry to name a character, row r borrows the face of character r.
            DrawFace(r, r, true, colour);
            RowFont(*owner, layer + 1, colour).DrawBigNumber(RowX(r) + 870, RowY(r) + 14, RankingScoreAttack_Value(r));
        });
}

void CRankingScene_TimeAttack::DrawRows() {
    for (int32_t r = 0; r < kRankingRows; ++r)
        DrawPlaceholderRow(r, 200, [&](uint32_t colour) {
            DrawBand(r, 520, 640, colour);
            DrawFace(r, r, true, colour);
            // Each row is 18001 frames slower than the one above, so the times rise down the
            // board: 33'20"21, then 38'20"23.
            RowFont(*owner, layer + 1, colour).DrawTime(RowX(r) + 620, RowY(r) + 7, RankingTimeAttack_Value(r));
        });
}

void CRankingScene_CharaUsage::DrawRows() {
    // Fewer listed characters than rows simply gives a shorter board.
    const int32_t rows = std::min(int32_t(list.entries.size()), kRankingRows);
    for (int32_t r = 0; r < rows; ++r) {
        const uint32_t colour = RankingRow_Colour(RankingRow_Alpha(frameCounter, r));
        const CharaUsageEntry& entry = list.entries[size_t(r)];
        DrawBand(r, 336, 640, colour);
        DrawFace(r, entry.chara, false, colour);
        RowFont(*owner, layer + 1, colour).DrawShare(RowX(r) + 650, RowY(r) + 14, entry.share);
        FinishRow(r, colour);
    }
}

void CRankingScene_Diagram::DrawRows() {
    const int32_t m = int32_t(list.rows.size());
    // An empty list has to stop here, because the grid divides by m.
    if (m == 0) return;
    const DiagramGrid grid = RankingDiagram_Grid(m);
    const auto columnX = [&](int32_t j) { return kChartLeft + j * grid.f; };
    // Columns 0 to m - 1 are opponents and column m is the wider one for totals.
    const auto columnW = [&](int32_t j) { return j == m ? grid.w : grid.f; };
    TexRect(owner->chartPicture, 40, kChartTop, 1200, 32, 0, 0, 1120, 32, 0xFFFFFFFFu, layer - 1);
    for (int32_t j = 0; j <= m; j += 2)
        DrawList_AddSolidRect(nullptr, columnX(j), kChartTop, columnW(j), 32, 0x80000000u, layer + 1, 1);
    for (int32_t i = 0; i < m; ++i) {
        const DiagramRow& row = list.rows[size_t(i)];
        // The first row sits one row height down, leaving the top strip to the column headers.
        const int32_t y = kChartTop + (i + 1) * grid.h;
        const float a = RankingRow_Alpha(frameCounter, i);
        const uint32_t colour = RankingRow_Colour(a);
        TexRect(owner->chartPicture, 40, y, 1200, 32, 0, 0, 1120, 32, RankingRow_Colour(a, 0xDCDCDCu), layer - 1);
        CRankFontResource& font = owner->font;
        // The layer holds for the whole row; the colour is set again before each draw, as it
        // changes from cell to cell.
        font.layer = layer + 2;
        for (int32_t j = 0; j <= m; ++j) {
            if (j % 2 == 0)
                DrawList_AddSolidRect(nullptr, columnX(j), y, columnW(j), 32, uint32_t(int32_t(a * 128.0f)) << 24,
                                      layer + 1, 1);
            const int32_t centre = columnX(j) + grid.f / 2;
            if (j == m) {
                font.colour = colour;
                font.DrawTenths(columnX(m) + grid.f - 8, y, row.total);
                // An even record is 50 per opponent, leaving out the character itself. With m = 20
                // that is 950, so a total of 980 shows as (+3.0).
                const int32_t deviation = row.total - 50 * (m - 1);
                font.colour = RankingRow_Colour(a, deviation < 0 ? kLightBlue : kLightRed);
                font.DrawDeviation(columnX(m) + grid.f + 28, y + 6, deviation);
            } else if (j == i) {
                font.colour = colour;
                // A character against itself has no value, and -1 makes the font draw dashes.
                font.DrawMatchup(centre, y, -1);
            } else {
                // Columns follow the same sorted order as the rows, so the character comes from
                // row j, and its number then picks the slot.
                const int32_t c = list.rows[size_t(j)].chara;
                if (c < 0) continue;
                const int32_t v = row.slots[c].value;
                font.colour = v > 50 ? RankingRow_Colour(a, kLightRed) : v < 50 ? RankingRow_Colour(a, kLightBlue) : colour;
                font.DrawMatchup(centre, y, v);
            }
        }
        const CRankCharaResource* pictures = owner->Pictures(row.chara);
        if (pictures && pictures->chartLabel)
            TexRect(pictures->chartLabel, 40, y, 392, 32, 0, 0, 392, 32, colour, layer);
        if (pictures && pictures->chartHeader) {
            // The header is cropped to the column rather than scaled, and centred when the column
            // is wider than 64: f = 100 gives s = 64 and an offset of 18. Row i draws the header
            // of column i, so both fade in together.
            const int32_t s = std::min(grid.f, 64);
            TexRect(pictures->chartHeader, kChartLeft + i * grid.f + (grid.f - s) / 2, kChartTop, s, 32, 0, 0, s, 32,
                    colour, layer + 2);
        }
    }
}
