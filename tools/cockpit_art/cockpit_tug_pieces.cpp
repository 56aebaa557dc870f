/*
 * Paints the small pieces of two cockpit sheets at fixed positions: cells, plates, labels and
 * round-win marks on one, bright cells, glows, words and clock frames on the other. Each entry
 * point runs its painters in turn on the context it is given. The two layouts overlap, for
 * instance the status rows and the glows between y 272 and 298, so each needs a canvas of its own.
 * A finished piece leaves no path behind, because cairo_arc would join a leftover point to the
 * next circle with a line.
 */
#include <cmath>
#include <numbers>
#include <string>

#include "art_canvas.h"
#include "art_lettering.h"
#include "cockpit_sheets.h"

namespace {

// Indexed by side without a check, so a side must be 0 or 1.
constexpr uint32_t kSideColour[2] = {0xFFF0459Cu, 0xFF2E9CF2u};
constexpr uint32_t kTrim = 0xFFD9A441u;
constexpr uint32_t kPlate = 0xFF241C36u;

// A cell of the track: a rhombus filling its w x h box at (x, y).
void Rhombus(cairo_t* cr, double x, double y, double w, double h) {
    // The corners run top, right, bottom, left, each 0.8 inside the box: a 32 x 18 cell at (84,
    // 139) has its top at (100, 139.8) and its right corner at (115.2, 148).
    const double points[] = {x + w / 2, y + 0.8, x + w - 0.8, y + h / 2, x + w / 2, y + h - 0.8, x + 0.8, y + h / 2};
    Art_RoundedPolygon(cr, points, 4, 1.2);
}

void PaintCell(cairo_t* cr, double x, double y, double h, uint32_t colour) {
    Rhombus(cr, x, y, 32.0, h);
    // Both heights scale with the cell, so 16 and 18 pixel cells are shaded alike; y 139 and h 18
    // give 145.3 and 151.6.
    Art_CelFill(cr, Art_Ramp(colour), y + h * 0.35, y + h * 0.7, 1.2);
    cairo_new_path(cr);
}

// A broken cell: a grey rhombus split by a crack.
void PaintBrokenCell(cairo_t* cr, double x, double flip) {
    PaintCell(cr, x, 139.0, 18.0, 0xFF8C8C96u);
    Art_SetColour(cr, 0xFF1A1420u);
    cairo_set_line_width(cr, 1.6);
    // With flip 1 the crack runs through x + 11, 17, 16 and 20, with flip -1 through x + 21, 11,
    // 20 and 12. The end points mirror about the cell's middle, the inner ones about x + 14 and x
    // + 18, so the two cracks are not exact mirror images.
    cairo_move_to(cr, x + 16.0 - 5.0 * flip, 141.0);
    cairo_line_to(cr, x + 14.0 + 3.0 * flip, 147.0);
    cairo_line_to(cr, x + 18.0 - 2.0 * flip, 151.0);
    cairo_line_to(cr, x + 16.0 + 4.0 * flip, 156.0);
    cairo_stroke(cr);
}

ArtLettering Letters(double height, uint32_t colour) {
    ArtLettering style;
    style.height = height;
    // The stroke follows the height (7 gives 1.4, 14 gives 2.8), while outline and spacing stay
    // the same at every size.
    style.stroke = height / 5.0;
    style.outline = 0.9;
    style.spacing = 0.8;
    style.ramp = Art_Ramp(colour);
    return style;
}

// The plate under one side's half of the track, its inner end at the middle.
void PaintSidePlate(cairo_t* cr, double x) {
    // Only the left edge slants, from x + 4 at the top to x + 18 at the bottom; the right edge is
    // upright so that the two halves can meet there.
    const double outer[] = {x + 4, 162, x + 136, 162, x + 136, 206, x + 18, 206};
    Art_RoundedPolygon(cr, outer, 4, 4.0);
    Art_CelFill(cr, Art_Ramp(kPlate), 168.0, 198.0, 1.6);
    cairo_new_path(cr);
    Art_SetColour(cr, Art_Ramp(kTrim).base);
    cairo_rectangle(cr, x + 10.0, 163.5, 126.0, 1.5);
    cairo_fill(cr);
}

void PaintStatusRow(cairo_t* cr, double y, int32_t side) {
    // The normal label.
    Art_RoundedRect(cr, 193.0, y + 1.0, 110.0, 14.0, 3.0);
    Art_CelFill(cr, Art_Ramp(kPlate), y + 4.0, y + 11.0, 1.2);
    cairo_new_path(cr);
    Art_DrawTextCentred(cr, 192.0, y, 112.0, 16.0, side == 0 ? "TUG 1P" : "TUG 2P", Letters(7.0, kSideColour[side]));
    // The break timer's frame and its bar.
    Art_RoundedRect(cr, 305.0, y + 1.0, 102.0, 14.0, 3.0);
    Art_SetColour(cr, Art_Ramp(0xFF6A6A78u).ink);
    // Half of the 2 pixel line falls outside the path, so the frame covers y to y + 16 exactly and
    // the rows, 16 apart, touch without overlapping.
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    Art_SetColour(cr, 0xFFF0F0F4u);
    cairo_rectangle(cr, side == 0 ? 424.0 : 418.0, y + 3.0, 86.0, 10.0);
    cairo_fill(cr);
}

void PaintDisc(cairo_t* cr) {
    cairo_arc(cr, 464.0, 112.0, 46.0, 0.0, 2.0 * std::numbers::pi);
    Art_SetColour(cr, 0xFF101014u);
    // The path is kept so that the same circle can be stroked. The 40 pixel disc painted last
    // leaves a dark ring between radius 40 and the white rim's inner edge at 44.5.
    cairo_fill_preserve(cr);
    Art_SetColour(cr, 0xFFFFFFFFu);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    cairo_arc(cr, 464.0, 112.0, 40.0, 0.0, 2.0 * std::numbers::pi);
    Art_SetColour(cr, 0xFFE8E8F0u);
    cairo_fill(cr);
}

void PaintCentrePiece(cairo_t* cr) {
    const double cap[] = {466, 257, 510, 257, 500, 271, 476, 271};
    Art_RoundedPolygon(cr, cap, 4, 2.0);
    Art_CelFill(cr, Art_Ramp(kTrim), 260.0, 267.0, 1.2);
    cairo_new_path(cr);
}

// The round-win icons under the life bars, 24 x 24 at row 472: the empty
// slot, then kinds 1 to 4 and 6 (kind 5 shows none).
void PaintWinMarks(cairo_t* cr) {
    cairo_arc(cr, 12.0, 484.0, 7.0, 0.0, 2.0 * std::numbers::pi);
    Art_SetColour(cr, 0xFF14101Cu);
    cairo_fill_preserve(cr);
    Art_SetColour(cr, Art_Ramp(kTrim).dark);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Each x is 24 times the kind, so kind 6 stands at 144 and the cell at 120 stays empty. A new
    // kind must keep to this spacing.
    const struct {
        double x;
        uint32_t colour;
        const char* letter;
    } marks[] = {{24, 0xFFF2C14Au, "V"}, {48, 0xFF48C4EEu, "T"}, {72, 0xFFF452B4u, "P"},
                 {96, 0xFFA466F4u, "S"}, {144, 0xFF62E27Au, "D"}};
    for (const auto& mark : marks) {
        cairo_arc(cr, mark.x + 12.0, 484.0, 9.5, 0.0, 2.0 * std::numbers::pi);
        Art_CelFill(cr, Art_Ramp(mark.colour), 479.0, 489.0, 1.4);
        cairo_new_path(cr);
        Art_DrawTextCentred(cr, mark.x, 472.0, 24.0, 24.0, mark.letter, Letters(8.0, 0xFF1A1420u));
    }
    // The plate behind the slots.
    Art_RoundedRect(cr, 385.0, 209.0, 46.0, 22.0, 5.0);
    Art_CelFill(cr, Art_Ramp(kPlate), 213.0, 226.0, 1.4);
    cairo_new_path(cr);
}

// One frame of the judge clock's quarter: the share (i + 1) / 32 of a
// quarter turn filled clockwise from twelve o'clock about the cell's
// bottom-left corner.
void PaintClockFrame(cairo_t* cr, int32_t i) {
    // Sixteen frames a row: frame 17 lies at x 32, y 480.
    const double x = 32.0 * (i % 16), y = 448.0 + 32.0 * (i / 16);
    const double start = -std::numbers::pi / 2.0;
    // Counting from i + 1 gives frame 0 a visible sliver of about 2.8 degrees, and frame 31 the
    // full 90.
    const double sweep = std::numbers::pi / 2.0 * double(i + 1) / 32.0;
    // Starting at the corner makes cairo_arc add the straight edge from there; without it the fill
    // would be a thin slice between the arc and its chord, not a wedge.
    cairo_move_to(cr, x, y + 32.0);
    cairo_arc(cr, x, y + 32.0, 30.0, start, start + sweep);
    cairo_close_path(cr);
    Art_SetColour(cr, 0xFFF6E8C8u);
    cairo_fill(cr);
}

void PaintJudgedGlow(cairo_t* cr, double x, bool towardsRight) {
    cairo_pattern_t* glow = cairo_pattern_create_linear(x, 0.0, x + 248.0, 0.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, towardsRight ? 0.0 : 0.9);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, towardsRight ? 0.9 : 0.0);
    cairo_set_source(cr, glow);
    Art_RoundedRect(cr, x + 2.0, 262.0, 244.0, 36.0, 14.0);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this gives up
    // only the one from creation.
    cairo_pattern_destroy(glow);
}

}  // namespace

void Cockpit_PaintTugGaugePieces(cairo_t* cr) {
    for (int32_t side = 0; side < 2; ++side) PaintCell(cr, side == 0 ? 84.0 : 124.0, 139.0, 18.0, kSideColour[side]);
    PaintBrokenCell(cr, 164.0, 1.0);
    PaintBrokenCell(cr, 204.0, -1.0);
    PaintSidePlate(cr, 0.0);
    // The right half is the same drawing under a mirror; the restore keeps that mirror off the
    // rows and marks painted after it.
    cairo_save(cr);
    Art_MirrorCell(cr, 136.0, 136.0);
    PaintSidePlate(cr, 136.0);
    cairo_restore(cr);
    PaintStatusRow(cr, 272.0, 0);
    PaintStatusRow(cr, 288.0, 1);
    PaintDisc(cr);
    PaintCentrePiece(cr);
    PaintWinMarks(cr);
}

void Cockpit_PaintTugBarPieces(cairo_t* cr) {
    for (int32_t side = 0; side < 2; ++side)
        PaintCell(cr, 341.0, side == 0 ? 309.0 : 332.0, 16.0, Art_Mix(kSideColour[side], 0xFFFFFFFFu, 0.35));
    PaintJudgedGlow(cr, 0.0, false);
    PaintJudgedGlow(cr, 248.0, true);
    ArtLettering convert = Letters(14.0, 0xFFF6E8C8u);
    convert.slant = 0.15;
    Art_DrawTextCentred(cr, 0.0, 304.0, 128.0, 32.0, "CONVERT", convert);
    Art_DrawTextCentred(cr, 0.0, 336.0, 128.0, 32.0, "CONVERT", convert);
    for (int32_t i = 0; i < 32; ++i) PaintClockFrame(cr, i);
}
