/*
 * Draws the light and dust shapes with cairo, in white whose alpha carries the level. Light shapes
 * go straight to the context they are given and add to what is there. A puff instead takes its
 * layers from the canvas: it covers the light layer with its density and then rewrites the tone
 * masks under its body. Since the two kinds need different operators on the light layer, each
 * shape sets its own before it draws.
 */
#include "effect_shapes.h"

#include <cmath>
#include <numbers>

#include "effect_canvas.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Fills a disc whose alpha runs from inner at the centre through middle at 0.4 of the radius to 0
// at the rim. The operator is left to the caller: the glow adds, the puff covers.
void FillRadial(cairo_t* cr, double x, double y, double radius, double inner, double middle) {
    cairo_pattern_t* pattern = cairo_pattern_create_radial(x, y, 0.0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(pattern, 0.0, 1, 1, 1, inner);
    cairo_pattern_add_color_stop_rgba(pattern, 0.4, 1, 1, 1, middle);
    cairo_pattern_add_color_stop_rgba(pattern, 1.0, 1, 1, 1, 0.0);
    cairo_set_source(cr, pattern);
    cairo_arc(cr, x, y, radius, 0.0, kTwoPi);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// Leaves a closed four-cornered path for the caller to fill. Along and across are measured in the
// ray's own axes and turned by the angle; from 10 to 50 puts the widest corners at 20.
void KitePath(cairo_t* cr, double x, double y, double angle, double from, double to, double width) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double wide = from + (to - from) * 0.25;
    auto point = [&](double along, double across) { cairo_line_to(cr, x + c * along - s * across, y + s * along + c * across); };
    cairo_new_path(cr);
    // With no current point after cairo_new_path, this first line_to only sets the starting
    // corner.
    point(from, 0.0);
    point(wide, width * 0.5);
    point(to, 0.0);
    point(wide, -width * 0.5);
    cairo_close_path(cr);
}

}  // namespace

void EffectShape_Glow(cairo_t* cr, double x, double y, double radius, double level) {
    if (radius <= 0.0 || level <= 0.0) return;
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    FillRadial(cr, x, y, radius, level, level * 0.45);
}

void EffectShape_Disc(cairo_t* cr, double x, double y, double radius, double level) {
    if (radius <= 0.0 || level <= 0.0) return;
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_source_rgba(cr, 1, 1, 1, level);
    cairo_arc(cr, x, y, radius, 0.0, kTwoPi);
    cairo_fill(cr);
}

void EffectShape_Ray(cairo_t* cr, double x, double y, double angle, double from, double to, double width,
                     double level) {
    // Rays shorter than one unit are dropped, which also covers a tip that lies behind its root.
    if (to - from < 1.0 || width <= 0.0 || level <= 0.0) return;
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    const double c = std::cos(angle), s = std::sin(angle);
    KitePath(cr, x, y, angle, from, to, width * 2.4);
    cairo_set_source_rgba(cr, 1, 1, 1, level * 0.25);
    cairo_fill(cr);
    // The gradient runs between the same two points as the kite's ends, so the fade follows the
    // ray at any angle.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x + c * from, y + s * from, x + c * to, y + s * to);
    cairo_pattern_add_color_stop_rgba(pattern, 0.0, 1, 1, 1, level);
    cairo_pattern_add_color_stop_rgba(pattern, 1.0, 1, 1, 1, level * 0.4);
    KitePath(cr, x, y, angle, from, to, width);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

void EffectShape_Arc(cairo_t* cr, double x, double y, double radius, double a0, double a1, double width,
                     double level) {
    // An end angle below the start must be refused here, because cairo_arc would add full turns to
    // it and draw the rest of the circle.
    if (radius <= 0.0 || width <= 0.0 || level <= 0.0 || a1 <= a0) return;
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double strokes[][2] = {{2.6, 0.22}, {1.0, 0.8}};  // width and level of the glow, then the arc
    for (const auto& stroke : strokes) {
        cairo_new_path(cr);
        cairo_arc(cr, x, y, radius, a0, a1);
        cairo_set_line_width(cr, width * stroke[0]);
        cairo_set_source_rgba(cr, 1, 1, 1, level * stroke[1]);
        cairo_stroke(cr);
    }
}

void EffectShape_Puff(const EffectCanvas& canvas, double x, double y, double radius, double density) {
    if (radius <= 0.0 || density <= 0.0) return;
    cairo_t* light = canvas.Layer();
    // OVER keeps overlapping puffs from burning bright as light does: density 0.6 on an existing
    // 0.5 gives 0.6 + 0.5 * 0.4 = 0.8, not full coverage.
    cairo_set_operator(light, CAIRO_OPERATOR_OVER);
    FillRadial(light, x, y, radius, density, density);
    // The tones: the lit cap towards the upper front, the shade along the
    // lower back, over whatever the puffs behind this one marked.
    const double body = radius * 0.8;
    struct ToneDisc {
        EffectTone tone;
        double dx, dy, scale;
        bool inverted;  // the tone covers the body outside the disc
    };
    // For a radius of 10 the body reaches 8. The lit disc of radius 6 sits at (3, -3.8), and the
    // clip trims what sticks out. The shade disc of radius 9.2 at (1.2, -2.8) leaves a crescent
    // along the lower back.
    const ToneDisc discs[] = {{kToneLit, 0.3, -0.38, 0.6, false}, {kToneShade, 0.12, -0.28, 0.92, true}};
    for (const ToneDisc& disc : discs) {
        cairo_t* cr = canvas.Layer(disc.tone);
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, body, 0.0, kTwoPi);
        cairo_clip(cr);
        // SOURCE replaces the mask instead of blending with it, so painting with alpha 0 really
        // erases the marks of earlier puffs. The order of the puffs therefore decides whose tones
        // show.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, 1, 1, 1, disc.inverted ? 1.0 : 0.0);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, disc.inverted ? 0.0 : 1.0);
        cairo_arc(cr, x + radius * disc.dx, y + radius * disc.dy, radius * disc.scale, 0.0, kTwoPi);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// The state must not start at 0, since the shifts would keep it there and every number would be 0.
// From state 1 the next state is 270369, which gives 1056 / 2^24.
double EffectDice::Next() {
    // xorshift32: small, and the same everywhere.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The upper 24 bits over 2^24 stay below 1 even when all of them are set.
    return double(state >> 8) / double(1u << 24);
}
