/*
 * Paints the props at both ends of the stage into the canvas it is given. PaintNear takes
 * positions from the canvas edges and calls one helper per prop; the helpers build on FootShadow
 * for the floor and Box for straight parts, and hand path functions to CelFill for the shading.
 * Heights are in stage pixels, 0 at the ground line and negative above it. Nothing is sorted by
 * depth: later drawing covers earlier drawing, so the order of calls is the stacking order.
 */
#include <cmath>

#include "stage_paintings.h"

namespace {

// Only adds to the current path, so several boxes can share one CelFill. Since y grows downwards,
// top is the smaller number.
void Box(cairo_t* c, double cx, double top, double bottom, double half) {
    cairo_rectangle(c, cx - half, top, 2 * half, bottom - top);
}

// The soft dark patch a prop leaves on the floor under it.
void FootShadow(cairo_t* cr, double x, double half) {
    cairo_save(cr);
    cairo_translate(cr, x, -2);
    // The gradient and the circle both have radius 1, and this scale stretches them into one
    // ellipse: half 56 reaches 72.8 to either side and 9 up and down. Cairo ties a pattern to the
    // coordinates in force at cairo_set_source, so the scale must come first.
    cairo_scale(cr, half * 1.3, 9);
    cairo_pattern_t* shade = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    AddStop(shade, 0.0, Hex(0x140C18), 0.55);
    AddStop(shade, 1.0, Hex(0x140C18), 0.0);
    cairo_set_source(cr, shade);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    cairo_restore(cr);
}

// A tall stone lantern: footing, pillar, platform, the fire box with its
// glowing window, a curled cap and a jewel on top.
void StoneLantern(cairo_t* cr, double x) {
    const CelRamp stone = Ramp(Hex(0x8A8290));
    FootShadow(cr, x, 56);
    CelFill(cr, [=](cairo_t* c) { Box(c, x, -26, -2, 52); }, stone, 7);
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, x - 20, -26);
        cairo_line_to(c, x - 14, -150);
        cairo_line_to(c, x + 14, -150);
        cairo_line_to(c, x + 20, -26);
        cairo_close_path(c);
    }, stone, 8);
    // The pillar narrows upwards, to about 18.4 either side of x at -60 and 15.5 at -118, so bands
    // of half width 21 stand out from it at both heights.
    for (const double y : {-60.0, -118.0}) CelFill(cr, [=](cairo_t* c) { Box(c, x, y - 5, y + 5, 21); }, stone, 3, 1.5);
    CelFill(cr, [=](cairo_t* c) { Box(c, x, -168, -150, 42); }, stone, 5);
    CelFill(cr, [=](cairo_t* c) { Box(c, x, -234, -168, 31); }, stone, 7);
    // The window's corners lie up to about 27 from the outer circle's centre, beyond its radius of
    // 22. Cairo pads gradients by default, so they keep the orange of the last stop.
    cairo_pattern_t* fire = cairo_pattern_create_radial(x, -196, 2, x, -200, 22);
    AddStop(fire, 0.0, Hex(0xFFF4C8));
    AddStop(fire, 1.0, Hex(0xF08030));
    cairo_set_source(cr, fire);
    cairo_rectangle(cr, x - 16, -222, 32, 42);
    cairo_fill(cr);
    cairo_pattern_destroy(fire);
    SetColour(cr, Hex(0x3A2A34));
    cairo_set_line_width(cr, 2);
    cairo_rectangle(cr, x - 16, -222, 32, 42);
    cairo_move_to(cr, x, -222);
    cairo_line_to(cr, x, -180);
    cairo_stroke(cr);
    // The light reaches up to -330, over the place of the cap and jewel. Both are drawn after it
    // and so stay unlit by it.
    Glow(cr, x, -200, 130, Hex(0xFFA050), 0.4);
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, x - 62, -232);
        cairo_curve_to(c, x - 40, -240, x - 20, -262, x - 8, -278);
        cairo_line_to(c, x + 8, -278);
        cairo_curve_to(c, x + 20, -262, x + 40, -240, x + 62, -232);
        cairo_line_to(c, x + 56, -226);
        cairo_line_to(c, x - 56, -226);
        cairo_close_path(c);
    }, stone, 9);
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, x, -306);
        cairo_curve_to(c, x + 12, -294, x + 12, -282, x, -276);
        cairo_curve_to(c, x - 12, -282, x - 12, -294, x, -306);
        cairo_close_path(c);
    }, stone, 4);
}

// A barrel standing on end: staves, two iron hoops.
void Barrel(cairo_t* cr, double x, double bottom, double half, double tall) {
    FootShadow(cr, x, half);
    // Used three times below: for the fill, the clip and the last outline. The control points at
    // 1.08 pull the sides out to 1.025 of half at mid height, so half 30 gives 25.8 at the ends
    // and 30.75 in the middle.
    const PathFn body = [=](cairo_t* c) {
        cairo_move_to(c, x - half * 0.86, bottom);
        cairo_curve_to(c, x - half * 1.08, bottom - tall * 0.35, x - half * 1.08, bottom - tall * 0.65, x - half * 0.86,
                       bottom - tall);
        cairo_line_to(c, x + half * 0.86, bottom - tall);
        cairo_curve_to(c, x + half * 1.08, bottom - tall * 0.65, x + half * 1.08, bottom - tall * 0.35, x + half * 0.86,
                       bottom);
        cairo_close_path(c);
    };
    CelFill(cr, body, Ramp(Hex(0x9A6038)), half * 0.45);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    SetColour(cr, Hex(0x4A2A20), 0.6);
    cairo_set_line_width(cr, 1.2);
    // Five seams, from -0.6 to 0.6. The limit of 0.61 keeps the last one when the repeated
    // addition lands slightly above 0.6.
    for (double s = -0.6; s <= 0.61; s += 0.3) {
        cairo_move_to(cr, x + s * half * 0.86, bottom);
        cairo_curve_to(cr, x + s * half * 1.08, bottom - tall * 0.4, x + s * half * 1.08, bottom - tall * 0.6,
                       x + s * half * 0.86, bottom - tall);
    }
    cairo_stroke(cr);
    // The hoops are wider than the barrel at its fullest, and the clip trims them to its curved
    // sides. With tall 74 their centres are 14.8 and 59.2 above the bottom.
    for (const double at : {0.2, 0.8})
        CelFill(cr, [=](cairo_t* c) { Box(c, x, bottom - tall * at - 4, bottom - tall * at + 4, half * 1.1); },
                Ramp(Hex(0x4A4450)), 3, 1.5);
    cairo_restore(cr);
    cairo_new_path(cr);
    // Stroked after the clip is lifted, as inside it the outer half of the line would be lost. It
    // covers the cut ends of seams and hoops.
    body(cr);
    SetColour(cr, Hex(0x24140E));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A wooden crate: planks, a frame and a diagonal brace.
void Crate(cairo_t* cr, double x, double bottom, double size) {
    // A crate standing on another passes the height of that one's top as bottom, such as -76, and
    // leaves no shadow on the floor.
    if (bottom == 0) FootShadow(cr, x, size * 0.5);
    const double top = bottom - size, half = size * 0.5;
    CelFill(cr, [=](cairo_t* c) { Box(c, x, top, bottom, half); }, Ramp(Hex(0xB08050)), size * 0.14);
    SetColour(cr, Hex(0x5A3A24), 0.7);
    cairo_set_line_width(cr, 1.2);
    // A crate of 76 on the ground gets lines at -57, -38 and -19. Stopping a pixel short of the
    // bottom keeps rounding from adding a fourth on the edge.
    for (double y = top + size / 4; y < bottom - 1; y += size / 4) {
        cairo_move_to(cr, x - half, y);
        cairo_line_to(cr, x + half, y);
    }
    cairo_stroke(cr);
    const CelRamp frame = Ramp(Hex(0x7A5030));
    const double f = size * 0.1;
    CelFill(cr, [=](cairo_t* c) {
        cairo_rectangle(c, x - half, top, size, f);
        cairo_rectangle(c, x - half, bottom - f, size, f);
        cairo_rectangle(c, x - half, top, f, size);
        cairo_rectangle(c, x + half - f, top, f, size);
    }, frame, 2, 1.5);
    CelFill(cr, [=](cairo_t* c) {
        // The brace runs between the inner corners of the frame, its ends cut so that all four
        // points lie on the frame's inner edges.
        cairo_move_to(c, x - half + f, bottom - f - f * 0.7);
        cairo_line_to(c, x + half - f - f * 0.7, top + f);
        cairo_line_to(c, x + half - f, top + f + f * 0.7);
        cairo_line_to(c, x - half + f + f * 0.7, bottom - f);
        cairo_close_path(c);
    }, frame, 2, 1.5);
}

// A pole with a crimson banner hanging from its crossbar, its free edge
// rippling, a golden ring sewn on it.
void Banner(cairo_t* cr, double x) {
    FootShadow(cr, x, 18);
    CelFill(cr, [=](cairo_t* c) { Box(c, x, -16, -2, 16); }, Ramp(Hex(0x6A6270)), 4);
    CelFill(cr, [=](cairo_t* c) { Box(c, x, -484, -14, 5); }, Ramp(Hex(0x5A3024)), 3);
    CelFill(cr, [=](cairo_t* c) { Box(c, x - 40, -468, -460, 46); }, Ramp(Hex(0x5A3024)), 2);
    const double left = x - 80, right = x - 8;
    const PathFn cloth = [=](cairo_t* c) {
        cairo_move_to(c, left, -460);
        cairo_line_to(c, right, -460);
        cairo_curve_to(c, right + 4, -380, right - 6, -300, right, -230);
        cairo_line_to(c, 0.5 * (left + right), -252);
        cairo_line_to(c, left + 2, -226);
        cairo_curve_to(c, left - 6, -300, left + 5, -390, left, -460);
        cairo_close_path(c);
    };
    CelFill(cr, cloth, Ramp(Hex(0xA82C34)), 12);
    const double ringX = 0.5 * (left + right), ringY = -390;
    CelFill(cr, [=](cairo_t* c) {
        cairo_arc(c, ringX, ringY, 22, 0, kTau);
        // Without a new sub-path a line would join the two circles. The inner one runs the
        // opposite way, so the winding rule leaves a hole of radius 14, in which the diamond sits.
        cairo_new_sub_path(c);
        cairo_arc_negative(c, ringX, ringY, 14, kTau, 0);
    }, Ramp(Hex(0xE0B050)), 4, 1.5);
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, ringX, ringY - 9);
        cairo_line_to(c, ringX + 8, ringY);
        cairo_line_to(c, ringX, ringY + 9);
        cairo_line_to(c, ringX - 8, ringY);
        cairo_close_path(c);
    }, Ramp(Hex(0xE0B050)), 3, 1.5);
}

}  // namespace

void PaintNear(StageCanvas& canvas) {
    cairo_t* cr = canvas.Context();
    const double left = canvas.Left(), right = canvas.Right();
    Barrel(cr, left + 110, 0, 30, 74);
    Crate(cr, left + 40, 0, 76);
    // The -76 is the size of the crate below, drawn just before; change both together. The barrel
    // at -84 depends on the crate of 84 in the same way.
    Crate(cr, left + 44, -76, 60);
    StoneLantern(cr, left + 230);
    StoneLantern(cr, right - 230);
    Crate(cr, right - 120, 0, 84);
    Barrel(cr, right - 52, 0, 28, 70);
    Barrel(cr, right - 116, -84, 24, 58);
    Banner(cr, right - 20);
}
