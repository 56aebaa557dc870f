/*
 * Cel-shading helpers over a Cairo image surface that ArtCanvas owns. Colours are 0xAARRGGBB
 * words; Art_Ramp derives a surface's five shades from one base colour. The path helpers only add
 * an outline to the context's current path, and Art_CelFill or Art_StrokeRim then paints whatever
 * path is current. Art_CelFill leaves that path in place, while Art_StrokeRim clears it.
 */
#include "art_canvas.h"

#include "cairo_pixels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

uint32_t Art_Mix(uint32_t a, uint32_t b, double k) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double ca = double(a >> shift & 0xFF), cb = double(b >> shift & 0xFF);
        // Clamping keeps a k outside 0 to 1 from spilling into the next channel. From 0 to 255 at
        // k 0.35 gives 89.25, stored as 89.
        const double v = std::clamp(std::lround(ca + (cb - ca) * k), 0L, 255L);
        out |= uint32_t(v) << shift;
    }
    return out;
}

// The alpha runs from 0 to 1 and replaces the colour's own: 0.5 becomes 128.
uint32_t Art_WithAlpha(uint32_t colour, double alpha) {
    return uint32_t(std::clamp(std::lround(alpha * 255.0), 0L, 255L)) << 24 | (colour & 0xFFFFFFu);
}

ArtRamp Art_Ramp(uint32_t base) {
    // Both targets are opaque, so a translucent base gets more opaque shades: alpha 128 mixed by
    // 0.82 towards 255 gives an ink alpha of 232.
    constexpr uint32_t kDusk = 0xFF1C0F2Eu, kWarmWhite = 0xFFFFF6E0u;
    return {Art_Mix(base, kDusk, 0.82), Art_Mix(base, kDusk, 0.38), base, Art_Mix(base, kWarmWhite, 0.35),
            Art_Mix(base, kWarmWhite, 0.72)};
}

// The context is created from the surface, so surface_ must stay declared before cr_: members are
// initialised in the order of declaration.
ArtCanvas::ArtCanvas(int32_t width, int32_t height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

ArtCanvas::~ArtCanvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

ImagePixels ArtCanvas::Pixels() const { return CairoPixels_Straight(surface_); }

void Art_SetColour(cairo_t* cr, uint32_t argb) {
    cairo_set_source_rgba(cr, double(argb >> 16 & 0xFF) / 255.0, double(argb >> 8 & 0xFF) / 255.0,
                          double(argb & 0xFF) / 255.0, double(argb >> 24) / 255.0);
}

void Art_RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    const double xy[] = {x, y, x + w, y, x + w, y + h, x, y + h};
    Art_RoundedPolygon(cr, xy, 4, r);
}

void Art_RoundedPolygon(cairo_t* cr, const double* xy, int32_t points, double r) {
    cairo_new_sub_path(cr);
    for (int32_t i = 0; i < points; ++i) {
        // Each corner becomes an arc tangent to both of its edges; the radius
        // shrinks where an edge is too short to hold it.
        const double* prev = xy + 2 * ((i + points - 1) % points);
        const double* at = xy + 2 * i;
        const double* next = xy + 2 * ((i + 1) % points);
        double ax = prev[0] - at[0], ay = prev[1] - at[1], bx = next[0] - at[0], by = next[1] - at[1];
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // The edge vectors become unit length, so neighbouring points must not coincide.
        ax /= la, ay /= la, bx /= lb, by /= lb;
        const double half = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)) / 2.0;
        // The cut is how far from the corner the arc starts, at most half of each edge so that two
        // corners never overlap. On a square with sides of 10 and r 8, half the angle is 45
        // degrees, so both cut and radius come to 5.
        const double cut = std::min({r / std::tan(half), la / 2.0, lb / 2.0});
        const double radius = cut * std::tan(half);
        const double sx = at[0] + ax * cut, sy = at[1] + ay * cut;
        const double ex = at[0] + bx * cut, ey = at[1] + by * cut;
        const double bisX = ax + bx, bisY = ay + by, bisLen = std::hypot(bisX, bisY);
        // The arc's centre lies on the line that halves the corner's angle.
        const double centreDist = radius / std::sin(half);
        const double cx = at[0] + bisX / bisLen * centreDist, cy = at[1] + bisY / bisLen * centreDist;
        const double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
        // The short way round, whichever way the outline turns here.
        const double turn = std::remainder(a1 - a0, 2.0 * std::numbers::pi);
        if (turn >= 0.0)
            cairo_arc(cr, cx, cy, radius, a0, a0 + turn);
        else
            cairo_arc_negative(cr, cx, cy, radius, a0, a0 + turn);
    }
    cairo_close_path(cr);
}

void Art_CelFill(cairo_t* cr, const ArtRamp& ramp, double lightY, double darkY, double lineWidth) {
    // The path is not part of the saved state: it is copied to outline it
    // after the clip has used it.
    cairo_path_t* shape = cairo_copy_path(cr);
    cairo_save(cr);
    Art_SetColour(cr, ramp.base);
    cairo_fill_preserve(cr);
    // The clip keeps the two bands inside the shape, and its extents give their left, right and
    // outer limits.
    cairo_clip_preserve(cr);
    double x0, y0, x1, y1;
    cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    Art_SetColour(cr, ramp.light);
    // A lightY above the shape puts this rectangle outside the clip, so no light band shows.
    cairo_rectangle(cr, x0, y0, x1 - x0, lightY - y0);
    cairo_fill(cr);
    Art_SetColour(cr, ramp.dark);
    cairo_rectangle(cr, x0, darkY, x1 - x0, y1 - darkY);
    cairo_fill(cr);
    cairo_restore(cr);
    // The restore has dropped the clip, so the outer half of the outline is not cut off.
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    cairo_path_destroy(shape);
    cairo_save(cr);
    Art_SetColour(cr, ramp.ink);
    cairo_set_line_width(cr, lineWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    cairo_restore(cr);
}

// The strokes go from wide to narrow, each leaving the edges of the one below visible: ink 10 and
// base 6 leave 2 of ink on each side.
void Art_StrokeRim(cairo_t* cr, const ArtRamp& ramp, double inkWidth, double baseWidth, double shineWidth) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Art_SetColour(cr, ramp.ink);
    cairo_set_line_width(cr, inkWidth);
    cairo_stroke_preserve(cr);
    Art_SetColour(cr, ramp.base);
    cairo_set_line_width(cr, baseWidth);
    cairo_stroke_preserve(cr);
    if (shineWidth > 0.0) {
        Art_SetColour(cr, ramp.shine);
        cairo_set_line_width(cr, shineWidth);
        cairo_stroke_preserve(cr);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
}

void Art_MirrorCell(cairo_t* cr, double x, double width) {
    // Cairo applies the later scale to the points first, so a point p lands at 2 * x + width - p.
    // With x 100 and width 50, 100 and 150 change places.
    cairo_translate(cr, 2.0 * x + width, 0.0);
    cairo_scale(cr, -1.0, 1.0);
}
