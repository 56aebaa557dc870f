/*
 * Turns the TUG records into textured rectangles in the cockpit's draw list. BtlTug_Draw steps the
 * effects, then gives each side a look and a blink factor that its cells share, and adds the
 * status labels, the broken-cell marks, the centre pieces and the clock. The pieces go through
 * TugPainter, which adds the cockpit's slide offset, so the whole gauge moves as one. Side 1 fills
 * the shared track from the opposite end to side 0.
 */
#include "battle/hud/tug_gauge_draw.h"

#include <algorithm>
#include <cmath>

#include "battle/hud/cockpit.h"
#include "battle/hud/tug_effects.h"
#include "battle/records/tug_judge.h"
#include "gfx/draw_list.h"

namespace {

constexpr int32_t kOriginX = 640;
constexpr int32_t kOriginY = 656;
constexpr int32_t kCellW = 32;
constexpr int32_t kCellH = 18;
constexpr int32_t kTimerBarW = 86;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kDimmed = 0xFF404040u;

// The row is symmetric about x = 0: position 0 spans -124 to -92 and position 11 spans 92 to 124.
// Neighbours sit 18 apart though a cell is 32 wide, so they overlap; the step of 36 from position
// 5 to 6 keeps the halves apart.
constexpr BtlTugCellPos kCells[kTugCells] = {{-124, 12}, {-106, 3}, {-88, 12}, {-70, 3}, {-52, 12}, {-34, 3},
                                             {2, 3},     {20, 12},  {38, 3},   {56, 12}, {74, 3},   {92, 12}};
// Which of the two broken-cell marks each position shows.
constexpr int32_t kMarkPattern[kTugCells] = {0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0};

enum TugLook { kLookPlain = 0, kLookJudged = 1, kLookBroken = 2 };

// The gauge's pieces, at its origin unless placed absolutely.
class TugPainter {
public:
    explicit TugPainter(const CBattleCockpit& cockpit) : cockpit_(cockpit), slide_(cockpit.SlideOffset()) {}

    void Rect(int32_t texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy, uint32_t colour,
              uint32_t second, int32_t layerDelta) const {
        Absolute(texture, kOriginX + x, kOriginY + y, w, h, sx, sy, colour, second, kTugLayer + layerDelta);
    }
    // Takes screen coordinates without the gauge's origin, but still adds the slide. Empty sizes
    // stop here, so callers may pass a timer bar or partial cell of width 0 unchecked. Source and
    // target share w and h, so nothing is scaled.
    void Absolute(int32_t texture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy,
                  uint32_t colour, uint32_t second, int32_t layer) const {
        if (w <= 0 || h <= 0) return;
        cockpit_.QueueRect(cockpit_.Texture(texture), x, y + slide_, w, h, sx, sy, w, h, colour, second, layer);
    }
    // One set of frames serves all four quarters, turned by the quarter number and placed
    // clockwise from the upper right around (640, 672 + slide). Frames lie 16 to a row in 32 by 32
    // tiles: frame 17 is read 32 right and 480 down in the sheet.
    void ClockQuarter(int32_t quarter, int32_t frame) const {
        static constexpr int32_t kOffsets[4][2] = {{0, 0}, {0, 32}, {-32, 32}, {-32, 0}};
        const DxTexHandle own = cockpit_.Texture(2);
        if (!own) return;
        // Drawn from the cockpit's atlas where the sheet lies there.
        int32_t atX = 0, atY = 0;
        const DxTexHandle sheet = cockpit_.atlas.Place(own, &atX, &atY);
        // The turned quarters step back by a texel so their edges meet.
        const float shiftU = quarter == 0 ? 0.0f : -1.0f / float(DxTex_GetSurfaceWidth(sheet));
        const float shiftV = quarter == 0 ? 0.0f : -1.0f / float(DxTex_GetSurfaceHeight(sheet));
        DrawList_AddTexRectTurned(cockpit_.drawList, sheet, kOriginX + kOffsets[quarter][0],
                                  640 + slide_ + kOffsets[quarter][1], 32, 32, atX + frame % 16 * 32,
                                  atY + 448 + frame / 16 * 32, 32, 32, kWhite, quarter, shiftU, shiftV, kTugLayer, 1);
    }

private:
    const CBattleCockpit& cockpit_;
    int32_t slide_;
};

uint32_t Grey(int32_t level, uint32_t alpha = 0xFF) {
    const uint32_t c = uint32_t(std::clamp(level, 0, 255));
    return alpha << 24 | c << 16 | c << 8 | c;
}

// Broken is tested first, so a broken side keeps that look whatever its judge result says.
int32_t LookOf(const BtlTugRecord& r) {
    if (BtlTug_IsBroken(r)) return kLookBroken;
    return r.judgeResult == kTugJudgeSurge || r.judgeResult == kTugJudgeEven ? kLookJudged : kLookPlain;
}

// A judged look runs 1, 0.5, 0, 0.5, 1 over five counts of the blink counter. A broken one holds
// 0.65, which DrawCell turns into grey 165.
float LookFactor(int32_t look, int32_t blink) {
    if (look == kLookBroken) return 0.65f;
    if (look == kLookJudged) return std::fabs(2.0f * float(blink % 5) * 0.25f - 1.0f);
    return 0.0f;
}

// A triangle wave 1 .. 0 .. 1 over period + 1 frames of the side's counter.
float Pulse(const BtlTugRecord& r, int32_t period) {
    // The second modulo keeps the phase within 0..period for a negative counter: with period 6, -1
    // gives 6.
    const int32_t phase = ((r.frameCounter % (period + 1)) + period + 1) % (period + 1);
    return std::fabs(2.0f * float(phase) / float(period) - 1.0f);
}

// The break timer's bar width: 86 at the start, 0 at the end.
int32_t TimerBarWidth(const BtlTugRecord& r) {
    // Without a duration there is no bar, and no division by zero. With 30 of 120 frames left the
    // width is 21.5, cut to 21.
    if (r.breakDuration == 0) return 0;
    return std::clamp(int32_t(float(r.breakTimer) / float(r.breakDuration) * kTimerBarW), 0, kTimerBarW);
}

void DrawCell(const TugPainter& p, int32_t side, int32_t cell, int32_t look, float f, float fill) {
    // Cells count from each side's own end of the track: cell 0 is position 0 for side 0 and
    // position 11 for side 1.
    const BtlTugCellPos pos = BtlTug_CellPosition(side == 0 ? cell : kTugCells - 1 - cell);
    const int32_t b = look == kLookBroken ? int32_t(f * 255.0f) : 255;
    const uint32_t colour = Grey(b);
    if (fill >= 1.0f) {
        const uint32_t second = look == kLookJudged ? Grey(int32_t(f * 130.0f), 0) : 0;
        p.Rect(0, pos.x, pos.y, kCellW, kCellH, side == 0 ? 84 : 124, 139, colour, second, 0);
        return;
    }
    // A partial cell grows from the track's end of its side.
    const int32_t w = int32_t(float(kCellW) * fill);
    // Side 1 moves target and source by the same amount, so the art stays in place while more of
    // it shows. At fill 0.5 the width is 16 and both start 16 further right.
    const int32_t shift = side == 0 ? 0 : kCellW - w;
    p.Rect(2, pos.x + 1 + shift, pos.y + 1, w, kCellH - 2, 341 + shift, side == 0 ? 309 : 332, colour, 0, 0);
}

void DrawSideStatus(const TugPainter& p, int32_t side, const BtlTugRecord& r, int32_t look) {
    const int32_t x = side == 0 ? -216 : 120;
    const uint32_t a = uint32_t(Pulse(r, 6) * 255.0f);
    const int32_t t = TimerBarWidth(r);
    // A convert break replaces the whole label, so the broken and judged drawing below is skipped.
    // Its timer bar keeps its outer end fixed and shrinks away from the centre.
    if (r.breakState == kTugConvertBreak) {
        if (side == 0) {
            p.Rect(0, x - 18 + 7, 13, t, 16, 424, 272, kWhite, 0, 0);
            p.Rect(0, x - 18, 13, 104, 16, 304, 272, kWhite, 0, 0);
            p.Rect(2, x - 18, 5, 128, 32, 0, 304, a << 24 | 0xFFFFFFu, 0, 0);
        } else {
            p.Rect(0, x - 14 + 121 - t, 13, t, 16, 504 - t, 288, kWhite, 0, 0);
            p.Rect(0, x - 14 + 20, 13, 112, 16, 304, 288, kWhite, 0, 0);
            p.Rect(2, x - 14, 5, 128, 32, 0, 336, a << 24 | 0xFFFFFFu, 0, 0);
        }
        return;
    }
    const bool broken = look == kLookBroken;
    const int32_t row = side == 0 ? 272 : 288;
    if (broken) {
        // Here the end nearer the centre stays fixed, at x = -128 for side 0 and 128 for side 1,
        // so the bar shrinks towards the middle.
        p.Rect(0, side == 0 ? x + 88 - t : x + 8, 17, t, 8, side == 0 ? 424 : 418, row, 0xFFC8C8C8u, 0, 0);
        p.Rect(0, side == 0 ? x - 6 : x - 10, 13, 112, 16, 304, row, kDimmed, 0, 0);
    }
    const uint32_t tint = broken || look == kLookJudged ? (a << 24 | (side == 0 ? 0xE130C8u : 0x1999FFu)) : 0;
    const int32_t glowX = side == 0 ? x - 8 : x - 143;
    const int32_t glowSx = side == 0 ? 0 : 248;
    if (!broken) {
        p.Rect(0, side == 0 ? x - 18 : x + 1, 13, 112, 16, 192, row, kWhite, 0, 0);
        // The glow's alpha follows the side's pulse. A judged side takes its own colour; a broken
        // one, below, uses zero red, green and blue a layer lower.
        if (look == kLookJudged) p.Rect(2, glowX, -4, 248, 48, glowSx, 256, tint, 0, -1);
    } else {
        p.Rect(2, glowX, -4, 248, 48, glowSx, 256, a << 24, 0, -2);
    }
}

void DrawBrokenCells(const TugPainter& p) {
    for (int32_t position = 0; position < kTugCells; ++position) {
        // The marks are stored by track position, not by side and cell, so unlike DrawCell nothing
        // is mirrored here.
        if (!g_BtlTugState.breakMarks[position / kTugBreakMarks][position % kTugBreakMarks]) continue;
        const BtlTugCellPos pos = BtlTug_CellPosition(position);
        p.Rect(0, pos.x, pos.y, kCellW, kCellH, kMarkPattern[position] ? 204 : 164, 139, kWhite, 0x969696u, 1);
    }
}

// An even result on either side wins over a surge; with no result to show the disc is black.
uint32_t DiscColour() {
    const BtlTugRecord& a = g_BtlTugSides[0];
    const BtlTugRecord& b = g_BtlTugSides[1];
    if (a.judgeResult == kTugJudgeEven || b.judgeResult == kTugJudgeEven) return 0xFF808080u;
    if (b.judgeResult == kTugJudgeSurge) return 0xFF0094FFu;
    if (a.judgeResult == kTugJudgeSurge) return 0xFFFF007Cu;
    return 0xFF000000u;
}

void DrawClock(const TugPainter& p) {
    const BtlTugState& s = g_BtlTugState;
    for (int32_t quarter = 0; quarter < 4; ++quarter) {
        int32_t frame = 0;
        if (BtlTug_ClockQuarter(s.judgeProgress, s.cycleLength, quarter, &frame)) p.ClockQuarter(quarter, frame);
    }
    p.Absolute(0, 592, 624, 96, 96, 416, 64, DiscColour(), 0, kTugLayer - 3);
}

}  // namespace

// A position outside the track gets the nearest end cell.
BtlTugCellPos BtlTug_CellPosition(int32_t position) { return kCells[std::clamp(position, 0, kTugCells - 1)]; }

bool BtlTug_ClockQuarter(int32_t progress, int32_t cycleLength, int32_t quarter, int32_t* frame) {
    if (progress <= 0 || quarter < 0 || quarter > 3) return false;
    // The full clock is 128 steps, 32 to a quarter. Progress 300 of 600 gives 64: quarters 0 and 1
    // hold their last frame 31, quarter 2 starts at frame 0 and quarter 3 is not reached. A cycle
    // without length counts as full. *frame is written only when the result is true.
    int32_t n = cycleLength <= 0 ? 128 : int32_t(std::min(float(progress) / float(cycleLength), 1.0f) * 128.0f);
    n -= 32 * quarter;
    if (n < 0) return false;
    *frame = std::min(n, 31);
    return true;
}

void BtlTug_Draw(const CBattleCockpit& cockpit) {
    BtlTug_DrawEffects(cockpit.drawList, cockpit.SlideOffset());
    const TugPainter p(cockpit);
    for (int32_t side = 0; side < 2; ++side) {
        const BtlTugRecord& r = g_BtlTugSides[side];
        const int32_t look = LookOf(r);
        const float f = LookFactor(look, g_BtlTugState.blinkCounter);
        for (int32_t cell = 0; cell < std::min(r.shownCells, kTugCells); ++cell) DrawCell(p, side, cell, look, f, 1.0f);
        // The partial cell follows the full ones, so a side that already shows 12 cells has no
        // place for it.
        if (r.shownFraction != 0 && r.shownCells < kTugCells)
            DrawCell(p, side, r.shownCells, look, f, float(r.shownFraction) / float(kTugCellPoints));
        DrawSideStatus(p, side, r, look);
    }
    DrawBrokenCells(p);
    p.Absolute(0, 616, 650, 48, 16, 464, 256, kWhite, 0, kTugLayer);
    p.Absolute(0, 504, 656, 136, 48, 0, 160, BtlTug_IsBroken(g_BtlTugSides[0]) ? kDimmed : kWhite, 0, kTugLayer);
    p.Absolute(0, 640, 656, 136, 48, 136, 160, BtlTug_IsBroken(g_BtlTugSides[1]) ? kDimmed : kWhite, 0, kTugLayer);
    DrawClock(p);
}
