#include <algorithm>
#include <cmath>

#include "stage_paintings.h"

namespace {

// Depths are counted in multiples of the fighters' own: the ground line lies
// at depth 1 and the row y at depth kGroundDrop / (y - horizon). A point
// `side` pixels from the centre column at the fighters' depth lies side /
// depth pixels from it at another depth: the joints meet at the vanishing
// point.
constexpr double kGroundDrop = -kHorizonY;
constexpr double kSlabDepth = 0.16;
constexpr double kSlabWidth = 140.0;

struct Point {
    double x, y;
};

double RowOfDepth(double depth) { return kHorizonY + kGroundDrop / depth; }
double DepthOfRow(double y) { return kGroundDrop / (y - kHorizonY); }
Point OnFloor(double side, double depth) { return {side / depth, RowOfDepth(depth)}; }

// The stone's colour at a depth: warmer and lighter far off, where the floor
// mirrors the glowing sky, cooler and darker at the front.
Rgb Lit(Rgb stone, double depth) {
    const double back = std::clamp((depth - 1.0) / 1.2, 0.0, 1.0);
    const double front = std::clamp((1.0 - depth) / 0.45, 0.0, 1.0);
    return Mix(Mix(stone, Hex(0xE8A890), 0.28 * back), Hex(0x2A2038), 0.32 * front);
}

void Quad(cairo_t* cr, Point a, Point b, Point c, Point d) {
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_close_path(cr);
}

// One flagstone between two depths and two sides: its face, a lit far edge,
// a shaded near edge, and now and then a crack or a patch of moss.
void Slab(cairo_t* cr, double near, double far, double left, double right, Scatter& scatter) {
    static const uint32_t kStones[] = {0x9A8A8E, 0x8E8088, 0xA2908A, 0x948892, 0x8A7E86};
    const Rgb stone = Lit(Hex(kStones[size_t(scatter.Next() * 4.999)]), 0.5 * (near + far));
    const Point a = OnFloor(left, far), b = OnFloor(right, far), c = OnFloor(right, near), d = OnFloor(left, near);
    const double scale = 1.0 / (0.5 * (near + far));  // pixels per ground-line pixel here
    Quad(cr, a, b, c, d);
    SetColour(cr, stone);
    cairo_fill(cr);
    // The bevel: the far edge catches the sky, the near edge falls in shade.
    const double bevel = std::max(1.0, 3.0 * scale * scale);
    Quad(cr, a, b, {b.x, b.y + bevel}, {a.x, a.y + bevel});
    SetColour(cr, Mix(stone, Hex(0xFFE0C0), 0.35));
    cairo_fill(cr);
    Quad(cr, {d.x, d.y - bevel * 1.4}, {c.x, c.y - bevel * 1.4}, c, d);
    SetColour(cr, Mix(stone, Hex(0x201828), 0.3));
    cairo_fill(cr);
    // Worn speckles.
    const int32_t speckles = int32_t(6 * scale);
    for (int32_t i = 0; i < speckles; ++i) {
        const double s = scatter.Between(left + 8, right - 8), t = scatter.Between(far, near);
        const Point p = OnFloor(s, t);
        SetColour(cr, Mix(stone, scatter.Next() < 0.5 ? Hex(0x302838) : Hex(0xF0D8C8), 0.25));
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, 1.0, 0.5);
        cairo_arc(cr, 0, 0, scatter.Between(0.8, 2.2) * scale, 0, kTau);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    const double roll = scatter.Next();
    if (roll < 0.18) {
        SetColour(cr, Mix(stone, Hex(0x201828), 0.55));
        cairo_set_line_width(cr, std::max(0.8, 1.2 * scale));
        double s = scatter.Between(left + 10, right - 10), t = far;
        Point p = OnFloor(s, t);
        cairo_move_to(cr, p.x, p.y);
        for (int i = 0; i < 4; ++i) {
            s += scatter.Between(-22, 22);
            t += (near - far) / 4.0;
            p = OnFloor(std::clamp(s, left + 4, right - 4), t);
            cairo_line_to(cr, p.x, p.y);
        }
        cairo_stroke(cr);
    } else if (roll < 0.3) {
        const Point p = OnFloor(scatter.Next() < 0.5 ? left + 10 : right - 10, near + 0.02);
        Glow(cr, p.x, p.y, 26 * scale, Hex(0x4A5A3A), 0.6, 0.4);
    }
}

// The slabs' joints: dark lines along the rows and towards the vanishing
// point between the slabs of each row.
void Joints(cairo_t* cr, double near, double far, double left, double right) {
    const Point a = OnFloor(left, far), d = OnFloor(left, near);
    cairo_set_line_width(cr, std::max(0.8, 2.2 / near));
    SetColour(cr, Hex(0x2A2030), 0.85);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, d.x, d.y);
    cairo_stroke(cr);
    const Point b = OnFloor(right, near);
    cairo_move_to(cr, d.x, d.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_stroke(cr);
}

// The kerb along the back edge, where the courtyard meets the wall's footing.
void Kerb(cairo_t* cr, const StageCanvas& canvas) {
    const double top = kBackEdgeY, bottom = kBackEdgeY + 9;
    const double left = canvas.Left(), width = canvas.Right() - canvas.Left();
    CelFill(cr, [=](cairo_t* c) { cairo_rectangle(c, left - 2, top, width + 4, bottom - top); },
            Ramp(Lit(Hex(0x7A6C78), 2.0)), 3, 1.5);
    // Light pools under the lanterns of the wall (they hang every 250
    // pixels of the wall's picture, which this row scrolls with).
    const BtlStageLayer& wall = kStageLayers[kStageMid];
    for (double x = -0.5 * wall.width + 145; x < 0.5 * wall.width; x += 250) {
        Glow(cr, x, bottom + 6, 150, Hex(0xFFA860), 0.45, 0.22);
        Glow(cr, x, bottom + 3, 60, Hex(0xFFD090), 0.4, 0.25);
    }
}

}  // namespace

void PaintFloor(StageCanvas& canvas) {
    cairo_t* cr = canvas.Context();
    SetColour(cr, Hex(0x3A3040));
    cairo_paint(cr);
    const double farthest = DepthOfRow(canvas.Top());
    const double nearest = DepthOfRow(canvas.Bottom());
    // Rows from the back so that a nearer row's bevel lies over the joint.
    Scatter scatter(41);
    int32_t row = 0;
    for (double far = 1.0 + kSlabDepth * 0.5 + kSlabDepth * std::ceil((farthest - 1.0) / kSlabDepth); far > nearest;
         far -= kSlabDepth, ++row) {
        const double near = far - kSlabDepth;
        const double reach = std::abs(canvas.Left()) * far + kSlabWidth;
        const double offset = (row % 2) * kSlabWidth * 0.5;
        for (double left = -std::ceil(reach / kSlabWidth) * kSlabWidth + offset; left < reach; left += kSlabWidth) {
            Slab(cr, near, far, left, left + kSlabWidth, scatter);
            Joints(cr, near, far, left, left + kSlabWidth);
        }
    }
    // A sheen of the sunset over the far rows, fading to the front.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, canvas.Top(), 0, -40);
    AddStop(sheen, 0.0, Hex(0xF6A070), 0.3);
    AddStop(sheen, 1.0, Hex(0xF6A070), 0.0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    Kerb(cr, canvas);
}
