#include <cmath>

#include "art_canvas.h"
#include "cockpit_sheets.h"

namespace {

// One 16-row bar: an ink line above and below, a pale shine, then the light,
// base and dark shades downwards.
void PaintBarRow(cairo_t* cr, double y, double width, uint32_t colour) {
    const ArtRamp ramp = Art_Ramp(colour);
    const struct {
        double from, rows;
        uint32_t colour;
    } bands[] = {{0, 1, ramp.ink}, {1, 2, ramp.shine}, {3, 4, ramp.light}, {7, 5, ramp.base},
                 {12, 3, ramp.dark}, {15, 1, ramp.ink}};
    for (const auto& band : bands) {
        Art_SetColour(cr, band.colour);
        cairo_rectangle(cr, 0.0, y + band.from, width, band.rows);
        cairo_fill(cr);
    }
}

// The meter rows scroll sideways through their 336 columns: slanted light
// streaks every 48 columns, wrapping round so the strip joins up.
void PaintMeterStreaks(cairo_t* cr, double y, uint32_t colour) {
    constexpr double kStrip = 336.0, kEvery = 48.0;
    cairo_save(cr);
    cairo_rectangle(cr, 0.0, y + 1.0, kStrip, 14.0);
    cairo_clip(cr);
    Art_SetColour(cr, Art_WithAlpha(Art_Ramp(colour).shine, 0.45));
    for (double x = -kEvery; x < kStrip + kEvery; x += kEvery) {
        cairo_move_to(cr, x + 8.0, y);
        cairo_line_to(cr, x + 18.0, y);
        cairo_line_to(cr, x + 10.0, y + 16.0);
        cairo_line_to(cr, x + 0.0, y + 16.0);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// The life bar's sheen, added over the bar: dark, with a broad and a thin
// slanted band of warm light every 128 columns of the 512-column strip.
void PaintSheen(cairo_t* cr, double y) {
    constexpr double kStrip = 512.0, kEvery = 128.0, kRows = 40.0;
    cairo_save(cr);
    cairo_rectangle(cr, 0.0, y, kStrip, kRows);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
    cairo_paint(cr);
    // Slanted: the bands lean back 24 columns over the 40 rows.
    cairo_matrix_t lean;
    cairo_matrix_init(&lean, 1.0, 0.0, -0.6, 1.0, 0.6 * y, 0.0);
    cairo_transform(cr, &lean);
    const struct {
        double offset, width, level;
    } bands[] = {{0.0, 26.0, 0.34}, {34.0, 6.0, 0.26}};
    for (double x = -kEvery; x < kStrip + 2.0 * kEvery; x += kEvery)
        for (const auto& band : bands) {
            const double from = x + band.offset;
            cairo_pattern_t* light = cairo_pattern_create_linear(from, 0.0, from + band.width, 0.0);
            cairo_pattern_add_color_stop_rgba(light, 0.0, 1.0, 0.92, 0.75, 0.0);
            cairo_pattern_add_color_stop_rgba(light, 0.5, 1.0, 0.92, 0.75, band.level);
            cairo_pattern_add_color_stop_rgba(light, 1.0, 1.0, 0.92, 0.75, 0.0);
            cairo_set_source(cr, light);
            cairo_rectangle(cr, from, y, band.width, kRows);
            cairo_fill(cr);
            cairo_pattern_destroy(light);
        }
    cairo_restore(cr);
}

// The dark backing under a portrait and its life bar, 512 x 112, at its
// deepest along the top and the screen's edge, fading out downwards and
// towards the middle of the screen (x = 512).
void PaintBacking(cairo_t* cr, double y) {
    cairo_save(cr);
    cairo_rectangle(cr, 0.0, y, 512.0, 112.0);
    cairo_clip(cr);
    cairo_push_group(cr);
    cairo_pattern_t* down = cairo_pattern_create_linear(0.0, y, 0.0, y + 112.0);
    cairo_pattern_add_color_stop_rgba(down, 0.0, 0.07, 0.04, 0.13, 0.82);
    cairo_pattern_add_color_stop_rgba(down, 0.45, 0.07, 0.04, 0.13, 0.62);
    cairo_pattern_add_color_stop_rgba(down, 1.0, 0.07, 0.04, 0.13, 0.0);
    cairo_set_source(cr, down);
    cairo_paint(cr);
    cairo_pattern_destroy(down);
    // Gone a few columns before the edge, so no seam shows there.
    cairo_pattern_t* across = cairo_pattern_create_linear(330.0, 0.0, 504.0, 0.0);
    cairo_pattern_add_color_stop_rgba(across, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(across, 1.0, 0.0, 0.0, 0.0, 0.0);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr, across);
    cairo_paint(cr);
    cairo_pattern_destroy(across);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The accent under a life bar (the bar's frame ends 28 rows down this
// piece): a slim gold blade pointing at the timer.
void PaintAccent(cairo_t* cr, double y) {
    const double blade[] = {98, y + 28.5, 488, y + 28.5, 508, y + 31.5, 488, y + 34.5, 90, y + 34.5};
    Art_RoundedPolygon(cr, blade, 5, 1.5);
    Art_CelFill(cr, Art_Ramp(0xFFD9A441u), y + 30.5, y + 33.0, 1.4);
    cairo_new_path(cr);
}

}  // namespace

ImagePixels Cockpit_PaintBarSheet() {
    ArtCanvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    // Rows the cockpit stretches to any width (the damage trail, the part of
    // a bar still filling) stay the same all along; the meter rows it scrolls
    // carry streaks.
    const struct {
        double y, width;
        uint32_t colour;
        bool streaks;
    } rows[] = {
        {0, 512, 0xFFFFD23Cu, false},    // full life
        {16, 512, 0xFFF59A2Au, false},   // life
        {32, 512, 0xFF48C4EEu, false},   // the alternate colour
        {48, 448, 0xFFE02434u, false},   // the damage trail: life that can still come back
        {64, 336, 0xFFF452B4u, true},    // liberation
        {80, 336, 0xFFA466F4u, true},    // liberation of type 2
        {96, 336, 0xFF2C4C8Cu, false},   // the part of a bar still filling
        {112, 336, 0xFF3C8EF2u, true},   // lit bars
        {128, 336, 0xFF62E2FFu, true},   // every bar lit
    };
    for (const auto& row : rows) {
        PaintBarRow(cr, row.y, row.width, row.colour);
        if (row.streaks) PaintMeterStreaks(cr, row.y, row.colour);
    }
    PaintSheen(cr, 160.0);
    Cockpit_PaintTugBarPieces(cr);
    return canvas.Pixels();
}

ImagePixels Cockpit_PaintTopSheet() {
    ArtCanvas canvas(512, 512);
    cairo_t* cr = canvas.Cr();
    // The left side's pieces; the right side's (rows 128 and 296) are their
    // mirror images.
    PaintBacking(cr, 0.0);
    PaintAccent(cr, 240.0);
    cairo_save(cr);
    Art_MirrorCell(cr, 0.0, 512.0);
    PaintBacking(cr, 128.0);
    PaintAccent(cr, 296.0);
    cairo_restore(cr);
    return canvas.Pixels();
}
