/*
 * Paints the middle picture of the stage, from the back forwards: far trees, houses, a pagoda, a
 * temple hall, nearer trees and last the courtyard wall. The buildings are stacked from shared
 * storey and roof helpers, which mostly build a path as a function and hand it to CelFill. Houses,
 * towers and trunks run down to kWallTop + 10, a little below the wall's top, so the wall must be
 * painted after them to hide their feet. Y grows downwards, so a storey's top is the smaller
 * number.
 */
#include <cmath>

#include "stage_paintings.h"

namespace {

constexpr double kWallTop = -212;   // the coping's ridge
constexpr double kWallFoot = kBackEdgeY;

// Built on the first call and then shared by the roofs, their ridge beams and the wall's coping,
// so a change here recolours them all.
const CelRamp& RoofRamp() {
    static const CelRamp ramp = {Hex(0x8A7A9C), Hex(0x443C62), Hex(0x2A2440), Hex(0x140E20)};
    return ramp;
}

// A roof of curved tiles seen from the front: the slope rises from the eaves,
// whose tips curl up, to a straight ridge; tile rows as lighter strokes.
void Roof(cairo_t* cr, double cx, double eaveY, double ridgeY, double halfEave, double halfRidge, double curl) {
    const double thick = 7;
    // Kept as a function because the outline is needed twice, for the fill and then as the clip
    // for the tile strokes.
    const PathFn path = [=](cairo_t* c) {
        cairo_move_to(c, cx - halfEave, eaveY - curl);
        cairo_curve_to(c, cx - halfEave * 0.8, eaveY - curl * 0.1, cx - halfRidge - (halfEave - halfRidge) * 0.2,
                       ridgeY + (eaveY - ridgeY) * 0.5, cx - halfRidge, ridgeY);
        cairo_line_to(c, cx + halfRidge, ridgeY);
        cairo_curve_to(c, cx + halfRidge + (halfEave - halfRidge) * 0.2, ridgeY + (eaveY - ridgeY) * 0.5,
                       cx + halfEave * 0.8, eaveY - curl * 0.1, cx + halfEave, eaveY - curl);
        cairo_curve_to(c, cx + halfEave * 0.85, eaveY + thick, cx + halfEave * 0.6, eaveY + thick, cx, eaveY + thick);
        cairo_curve_to(c, cx - halfEave * 0.6, eaveY + thick, cx - halfEave * 0.85, eaveY + thick, cx - halfEave,
                       eaveY - curl);
        cairo_close_path(c);
    };
    CelFill(cr, path, RoofRamp(), (eaveY - ridgeY) * 0.3);
    // Tile rows follow the slope: strokes from the ridge down to the eave.
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    // The tile strokes run straight to eaveY + thick, while the eave's tips curl up to eaveY -
    // curl; without the clip the outer strokes would show beyond the roof.
    cairo_clip(cr);
    SetColour(cr, Hex(0x6A6088), 0.55);
    cairo_set_line_width(cr, 1.2);
    // Strokes lie 12 pixels apart at the eave and draw together towards the ridge: with a half
    // eave of 210 and a half ridge of 70 they are 4 apart at the top.
    for (double t = -1.0; t <= 1.0; t += 12.0 / halfEave) {
        cairo_move_to(cr, cx + t * halfRidge, ridgeY);
        cairo_line_to(cr, cx + t * halfEave, eaveY + thick);
    }
    cairo_stroke(cr);
    // The eave's edge catches the last light.
    SetColour(cr, Hex(0xE8A888), 0.8);
    cairo_set_line_width(cr, 2.0);
    cairo_move_to(cr, cx - halfEave, eaveY - curl + 1);
    cairo_curve_to(cr, cx - halfEave * 0.6, eaveY + thick - 1, cx + halfEave * 0.6, eaveY + thick - 1, cx + halfEave,
                   eaveY - curl + 1);
    cairo_stroke(cr);
    // The clip has to end before the beam is drawn, whose ends reach 10 pixels above and beyond
    // the ridge.
    cairo_restore(cr);
    // The ridge beam with its upturned ends.
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, cx - halfRidge - 10, ridgeY - 10);
        cairo_line_to(c, cx - halfRidge, ridgeY - 4);
        cairo_line_to(c, cx + halfRidge, ridgeY - 4);
        cairo_line_to(c, cx + halfRidge + 10, ridgeY - 10);
        cairo_line_to(c, cx + halfRidge + 4, ridgeY + 3);
        cairo_line_to(c, cx - halfRidge - 4, ridgeY + 3);
        cairo_close_path(c);
    }, RoofRamp(), 2, 1.5);
}

// A storey's front: plaster between red posts, its windows lit.
void Storey(cairo_t* cr, double cx, double top, double bottom, double half, int posts, bool lit) {
    CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, cx - half, top, 2 * half, bottom - top); }, Ramp(Hex(0xC8A48C)), 6);
    // The count is of bays, not posts: 4 gives five posts, the outer two centred on the front's
    // edges, and the break below keeps a window from following the last.
    const double step = 2 * half / double(posts);
    for (int i = 0; i <= posts; ++i) {
        const double x = cx - half + step * double(i);
        CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, x - 3.5, top, 7, bottom - top); }, Ramp(Hex(0x8E3A30)), 2, 1.2);
        if (i == posts) break;
        if (lit) {
            const double wx = x + step * 0.25, ww = step * 0.5, wy = top + (bottom - top) * 0.3, wh = (bottom - top) * 0.4;
            SetColour(cr, Hex(0x3A2030));
            cairo_rectangle(cr, wx - 1, wy - 1, ww + 2, wh + 2);
            cairo_fill(cr);
            cairo_pattern_t* light = cairo_pattern_create_linear(0, wy, 0, wy + wh);
            AddStop(light, 0.0, Hex(0xFFE2A0));
            AddStop(light, 1.0, Hex(0xF2A050));
            cairo_set_source(cr, light);
            cairo_rectangle(cr, wx, wy, ww, wh);
            cairo_fill(cr);
            cairo_pattern_destroy(light);
            SetColour(cr, Hex(0x5A2A28), 0.8);
            cairo_set_line_width(cr, 1.0);
            // Two bars at the thirds of the window; stopping a pixel short keeps rounding from
            // adding a third on its right edge.
            for (double gx = wx + ww / 3; gx < wx + ww - 1; gx += ww / 3) {
                cairo_move_to(cr, gx, wy);
                cairo_line_to(cr, gx, wy + wh);
            }
            cairo_stroke(cr);
        }
    }
}

// A tree beyond the wall: a trunk and a crown of overlapping round clumps,
// dark blue-green with the evening light on their upper left.
void Tree(cairo_t* cr, double x, double top, double spread, uint32_t seed, uint32_t leaves) {
    Scatter scatter(seed);
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, x - 7, kWallTop + 10);
        cairo_line_to(c, x - 4, top + spread * 0.8);
        cairo_line_to(c, x + 4, top + spread * 0.8);
        cairo_line_to(c, x + 8, kWallTop + 10);
        cairo_close_path(c);
    }, Ramp(Hex(0x4A3032)), 3, 1.5);
    struct Clump {
        double x, y, r;
    } clumps[9];
    // Clump centres lie within 0.9 of the spread sideways and 0.525 up or down from the crown's
    // centre. With radii up to 0.55 of the spread, the crown rises at most 0.075 of it above top.
    for (Clump& k : clumps) {
        const double a = scatter.Between(0, kTau);
        const double d = scatter.Between(0.1, 0.75) * spread;
        k = {x + std::cos(a) * d * 1.2, top + spread + std::sin(a) * d * 0.7, spread * scatter.Between(0.35, 0.55)};
    }
    CelFill(cr, [&](cairo_t* c) {
        for (const Clump& k : clumps) {
            // Without a new sub-path cairo would join each circle to the one before with a
            // straight line.
            cairo_new_sub_path(c);
            cairo_arc(c, k.x, k.y, k.r, 0, kTau);
        }
    }, Ramp(Hex(leaves)), spread * 0.22);
}

// Stacks five tiers upwards, floor being the foot of the next one. The first storey spans -272 to
// -202 and its ridge lies at -298; floor then moves to -296, so the next storey overlaps that
// ridge by 2 pixels and leaves no gap. Each tier is 0.84 as wide as the one below.
void Pagoda(cairo_t* cr, double cx) {
    double floor = kWallTop + 10;
    double half = 92;
    for (int tier = 0; tier < 5; ++tier) {
        const double storey = tier == 0 ? 70 : 34;
        Storey(cr, cx, floor - storey, floor, half * 0.62, tier == 0 ? 4 : 3, tier < 3);
        Roof(cr, cx, floor - storey + 2, floor - storey - 26, half, half * 0.42, 12);
        floor -= storey + 24;
        half *= 0.84;
    }
    // The loop leaves floor just above the last storey's roof, 2 pixels below its ridge, so the
    // spire's foot is sunk into the roof.
    CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, cx - 3, floor - 70, 6, 74); }, Ramp(Hex(0xB08A58)), 2, 1.2);
    for (int ring = 0; ring < 6; ++ring)
        CelFill(cr, [=](cairo_t* c) { cairo_arc(c, cx, floor - 10 - ring * 10, 6 - ring * 0.5, 0, kTau); },
                Ramp(Hex(0xC89A58)), 2, 1.0);
}

void TempleHall(cairo_t* cr) {
    Storey(cr, 0, -330, kWallTop + 10, 200, 6, true);
    Roof(cr, 0, -318, -372, 300, 150, 20);
    Storey(cr, 0, -400, -362, 130, 4, true);
    // The beam's tips reach 10 pixels out and up from this ridge's ends, to x 80 and y -462, where
    // the bosses sit; move the roof and they must follow.
    Roof(cr, 0, -392, -452, 210, 70, 18);
    // A golden boss on each ridge end.
    for (const double x : {-80.0, 80.0})
        CelFill(cr, [=](cairo_t* c) { cairo_arc(c, x, -462, 7, 0, kTau); }, Ramp(Hex(0xD8A848)), 2, 1.2);
}

void Houses(cairo_t* cr) {
    const struct {
        double x, top, half;
    } houses[] = {{420, -280, 70}, {560, -300, 62}, {700, -262, 80}, {840, -292, 58}, {960, -270, 70},
                  {-900, -276, 64}, {-400, -262, 56}};
    for (const auto& h : houses) {
        Storey(cr, h.x, h.top, kWallTop + 10, h.half, 2, true);
        // The eave starts 4 pixels below the storey's top, so the roof covers the upper edge of
        // the plaster.
        Roof(cr, h.x, h.top + 4, h.top - 38, h.half + 24, h.half * 0.35, 8);
    }
}

// A round paper lantern hanging from the coping, lit from inside.
void Lantern(cairo_t* cr, double x, double y) {
    Glow(cr, x, y, 90, Hex(0xFFA050), 0.55);
    SetColour(cr, Hex(0x1A1020));
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, x, kWallTop + 8);
    cairo_line_to(cr, x, y - 16);
    cairo_stroke(cr);
    // The scale is undone before the path is used: the ellipse stays in the path, but strokes made
    // later keep an even width.
    const PathFn body = [=](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, x, y);
        cairo_scale(c, 13, 16);
        cairo_arc(c, 0, 0, 1, 0, kTau);
        cairo_restore(c);
    };
    CelFill(cr, body, {Hex(0xFFE8A0), Hex(0xF08A3A), Hex(0xC0442A), Hex(0x40141A)}, 5);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    SetColour(cr, Hex(0x9A3024), 0.6);
    cairo_set_line_width(cr, 1.0);
    for (double r = -12; r <= 12; r += 6) {
        cairo_move_to(cr, x + r * 0.3, y - 16);
        cairo_curve_to(cr, x + r, y - 6, x + r, y + 6, x + r * 0.3, y + 16);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    for (const double cap : {-17.0, 14.0}) {
        SetColour(cr, Hex(0x2A1820));
        cairo_rectangle(cr, x - 6, y + cap, 12, 4);
        cairo_fill(cr);
    }
}

// The courtyard's back wall: white plaster between red posts on a stone
// footing, under a small tiled coping.
void Wall(cairo_t* cr, const StageCanvas& canvas) {
    const double left = canvas.Left() - 4, width = canvas.Right() - canvas.Left() + 8, bottom = canvas.Bottom();
    CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, left, kWallTop, width, bottom - kWallTop + 4); },
            Ramp(Hex(0xC8A890)), 0, 0);
    // The coping's shadow on the plaster, then the footing.
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, kWallTop + 8, 0, kWallTop + 30);
    AddStop(shadow, 0.0, Hex(0x4A3048), 0.6);
    AddStop(shadow, 1.0, Hex(0x4A3048), 0.0);
    cairo_set_source(cr, shadow);
    cairo_rectangle(cr, left, kWallTop + 8, width, 22);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    // Reaches 4 pixels past the canvas bottom, like the plaster beneath it, so no lower edge
    // shows.
    CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, left, kWallFoot - 22, width, bottom - kWallFoot + 26); },
            Ramp(Hex(0x7A6A78)), 5, 2);
    SetColour(cr, Hex(0x3A2E3E));
    cairo_set_line_width(cr, 1.5);
    for (double x = canvas.Left(); x < canvas.Right(); x += 46) {
        cairo_move_to(cr, x, kWallFoot - 22);
        cairo_line_to(cr, x, kWallFoot);
    }
    cairo_stroke(cr);
    for (double x = canvas.Left() + 20; x < canvas.Right(); x += 250)
        CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, x - 7, kWallTop + 4, 14, kWallFoot - 22 - kWallTop - 4); },
                Ramp(Hex(0x8A342C)), 4, 1.5);
    // The coping: a thin tiled roof along the whole wall.
    CelFill(cr, [=](cairo_t* c) {
        cairo_move_to(c, left, kWallTop + 10);
        cairo_line_to(c, left, kWallTop - 2);
        cairo_line_to(c, left + width, kWallTop - 2);
        cairo_line_to(c, left + width, kWallTop + 10);
        cairo_close_path(c);
    }, RoofRamp(), 4, 2);
    SetColour(cr, Hex(0x8878A0), 0.6);
    cairo_set_line_width(cr, 1.0);
    for (double x = canvas.Left(); x < canvas.Right(); x += 9) {
        cairo_move_to(cr, x, kWallTop);
        cairo_line_to(cr, x, kWallTop + 9);
    }
    cairo_stroke(cr);
    // Lanterns hang midway between posts, 125 pixels from each. PaintFloor places its light pools
    // with the same 145 and 250, so both must change together.
    for (double x = canvas.Left() + 145; x < canvas.Right(); x += 250) Lantern(cr, x, kWallTop + 42);
}

}  // namespace

void PaintMid(StageCanvas& canvas) {
    cairo_t* cr = canvas.Context();
    const struct {
        double x, top, spread;
        uint32_t leaves;
    } backTrees[] = {{-980, -360, 70, 0x2E4450}, {-820, -330, 60, 0x344A4A}, {-300, -350, 66, 0x2E4450},
                     {260, -360, 72, 0x344A4A},  {520, -340, 58, 0x2E4450},  {880, -370, 70, 0x344A4A}};
    // One counter runs through both groups of trees, 5 to 10 behind and 11 to 14 in front, so
    // adding a back tree reseeds those after it.
    uint32_t seed = 5;
    for (const auto& t : backTrees) Tree(cr, t.x, t.top, t.spread, seed++, t.leaves);
    Houses(cr);
    Pagoda(cr, -640);
    TempleHall(cr);
    const struct {
        double x, top, spread;
        uint32_t leaves;
    } frontTrees[] = {{-470, -300, 52, 0x3A5048}, {-220, -290, 46, 0x425640}, {250, -296, 50, 0x3A5048},
                      {640, -286, 44, 0x425640}};
    for (const auto& t : frontTrees) Tree(cr, t.x, t.top, t.spread, seed++, t.leaves);
    Wall(cr, canvas);
}
