/*
 * Paints the sky from back to front: a gradient over the whole picture, stars, the sun with its
 * glows, clouds and birds. Positions are stage coordinates, so the fixed heights assume a picture
 * that reaches well above the ground line. Stars, clouds and birds draw their variation from
 * Scatter with fixed seeds, so a run repeats the last one exactly; adding, dropping or reordering
 * a draw changes what follows from the same seed.
 */
#include <cmath>

#include "stage_paintings.h"

namespace {

void PaintGradient(cairo_t* cr, const StageCanvas& canvas) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, canvas.Top(), 0, canvas.Bottom());
    const double span = canvas.Bottom() - canvas.Top();
    // The rows run from top to bottom in stage y. They stay in order only while the picture's top
    // is above -560 and its bottom below -150.
    const struct {
        double y;
        uint32_t colour;
    } stops[] = {{canvas.Top(), kStageSkyTopColour & 0xFFFFFF},
                 {-560, 0x2A2458},
                 {-430, 0x573267},
                 {-330, 0xA04B6A},
                 {-270, 0xDC775E},
                 {-225, 0xF5A862},
                 {-150, 0xF2B676},
                 {canvas.Bottom(), 0xC7866E}};
    // Turns a stage height into the 0 to 1 offset cairo expects: in a picture from -700 to 0, the
    // row at -560 would land at 0.2.
    for (const auto& stop : stops) AddStop(sky, (stop.y - canvas.Top()) / span, Hex(stop.colour));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void PaintStars(cairo_t* cr, const StageCanvas& canvas) {
    Scatter scatter(7);
    for (int i = 0; i < 110; ++i) {
        const double x = scatter.Between(canvas.Left(), canvas.Right());
        const double y = scatter.Between(canvas.Top(), -430);
        // 1 at the top of the picture and 0 at -430, so stars die out towards the glow. The top
        // must be above -430, or this divides by zero or turns negative.
        const double fade = (-430 - y) / (-430 - canvas.Top());
        const double size = scatter.Between(0.6, 1.6);
        SetColour(cr, Hex(0xFFF4E0), fade * scatter.Between(0.35, 0.95));
        cairo_arc(cr, x, y, size, 0, kTau);
        cairo_fill(cr);
    }
}

void PaintSun(cairo_t* cr) {
    constexpr double kX = 560, kY = -366, kRadius = 44;
    // The flattening makes this glow reach 420 sideways but only 231 up and down, a band of light
    // along the horizon behind the rounder one.
    Glow(cr, kX, kY, 420, Hex(0xFF9A58), 0.32, 0.55);
    Glow(cr, kX, kY, 150, Hex(0xFFD088), 0.55);
    cairo_pattern_t* disc = cairo_pattern_create_radial(kX - 10, kY - 12, 4, kX, kY, kRadius);
    AddStop(disc, 0.0, Hex(0xFFFBE8));
    AddStop(disc, 0.7, Hex(0xFFE2A0));
    AddStop(disc, 1.0, Hex(0xFFB868));
    cairo_set_source(cr, disc);
    cairo_arc(cr, kX, kY, kRadius, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(disc);
}

// A long streak of cloud: puffs strung along its length, lit from below by
// the sun (a bright rim on the underside), soft at the edges.
void PaintCloud(cairo_t* cr, double x, double y, double length, double thickness, uint32_t seed) {
    Scatter scatter(seed);
    struct Puff {
        double x, y, rx, ry;
    };
    Puff puffs[14];
    for (int i = 0; i < 14; ++i) {
        const double along = (double(i) / 13.0 - 0.5) * length;
        // 1 in the middle of the streak and 0 at its ends, where puffs shrink to 0.35 of the
        // thickness and are not raised.
        const double bulge = 1.0 - std::pow(std::abs(along) / (0.5 * length), 2.0);
        // Values in braces are evaluated left to right, so the four draws reach the same fields
        // every time. Neighbours are length / 13 apart and at least length / 11.25 in radius, so
        // they overlap.
        puffs[i] = {x + along + scatter.Between(-8, 8), y - scatter.Between(0, thickness * 0.5) * bulge,
                    length / 9.0 * scatter.Between(0.8, 1.3), thickness * (0.35 + 0.65 * bulge) * scatter.Between(0.7, 1.0)};
    }
    const auto shape = [&](double grow, double dy) {
        cairo_new_path(cr);
        for (const Puff& p : puffs) {
            cairo_save(cr);
            cairo_translate(cr, p.x, p.y + dy);
            cairo_scale(cr, p.rx + grow, p.ry + grow);
            // Keeps cairo from joining one puff to the next with a line. Restoring the transform
            // leaves the points already added where they are.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, 1, 0, kTau);
            cairo_restore(cr);
        }
    };
    shape(10, 2);
    SetColour(cr, Hex(0xB06878), 0.18);
    cairo_fill(cr);
    shape(0, 0);
    SetColour(cr, Hex(0xFFB88A));
    cairo_fill(cr);
    cairo_save(cr);
    shape(0, 0);
    cairo_clip(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, y - thickness, 0, y + thickness * 0.6);
    AddStop(body, 0.0, Hex(0x5E3A6E));
    AddStop(body, 1.0, Hex(0xC06A7A));
    cairo_set_source(cr, body);
    // The raised copy leaves the bright colour bare along the underside, and the clip stops it
    // showing above the cloud. Thickness 34 lifts it 7.48; thickness 10 would give 2.2, so the
    // minimum of 3 applies.
    shape(0, -std::max(3.0, thickness * 0.22));
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    cairo_restore(cr);
}

// A few birds heading home: small dark wings against the glow.
void PaintBirds(cairo_t* cr) {
    Scatter scatter(23);
    SetColour(cr, Hex(0x2A1A30));
    cairo_set_line_width(cr, 1.6);
    // The round cap and line width stay set in the context, so anything drawn after the birds
    // inherits them.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        const double x = 380 + scatter.Between(-120, 140), y = -430 + scatter.Between(-50, 40);
        const double span = scatter.Between(4, 8), lift = span * scatter.Between(0.2, 0.6);
        cairo_move_to(cr, x - span, y - lift);
        cairo_curve_to(cr, x - span * 0.5, y - lift * 1.2, x - 1, y - lift * 0.4, x, y);
        cairo_curve_to(cr, x + 1, y - lift * 0.4, x + span * 0.5, y - lift * 1.2, x + span, y - lift);
        cairo_stroke(cr);
    }
}

}  // namespace

void PaintSky(StageCanvas& canvas) {
    cairo_t* cr = canvas.Context();
    PaintGradient(cr, canvas);
    PaintStars(cr, canvas);
    PaintSun(cr);
    const struct {
        double x, y, length, thickness;
    } clouds[] = {{-420, -520, 520, 34}, {340, -470, 420, 26}, {-40, -380, 300, 18},
                  {560, -350, 360, 20},  {-620, -330, 260, 14}, {120, -300, 220, 10}};
    uint32_t seed = 11;
    // Seeds follow the row number, so a row inserted in the middle reshapes the clouds after it.
    // The fourth cloud crosses the sun's disc, as clouds are painted later.
    for (const auto& c : clouds) PaintCloud(cr, c.x, c.y, c.length, c.thickness, seed++);
    PaintBirds(cr);
}
