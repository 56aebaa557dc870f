#include "figure_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kOutline = 2.5;
// Where the light comes from: the front, above, and towards the viewer
// (x front, y down, z out of the picture), a unit vector.
constexpr double kLightX = 0.48, kLightY = -0.62, kLightZ = 0.62;
// How far a rounded corner of a poly reaches along each of its edges.
constexpr double kCornerCut = 0.3;

double Length(FigurePoint p) { return std::hypot(p.x, p.y); }

FigurePoint Lerp(FigurePoint a, FigurePoint b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

std::vector<FigurePoint> PolyPoints(const FigureShape& shape, const FigureBoneFrame& frame) {
    std::vector<FigurePoint> points;
    for (size_t i = 0; i + 1 < shape.values.size(); i += 2) points.push_back(frame.At(shape.values[i], shape.values[i + 1]));
    return points;
}

// Light on a round surface whose normal, seen from the front, is `n` (its
// length 0 in the middle of the shape, 1 at the rim).
double RoundLight(FigurePoint n) {
    const double length = Length(n);
    if (length > 1.0) n = {n.x / length, n.y / length};
    const double z = std::sqrt(std::max(0.0, 1.0 - n.x * n.x - n.y * n.y));
    return std::clamp(n.x * kLightX + n.y * kLightY + z * kLightZ, 0.0, 1.0);
}

void LimbPath(cairo_t* cr, const FigureShape& shape, const FigureBoneFrame& frame) {
    const double r0 = shape.values[0] / 2, r1 = shape.values[1] / 2;
    const double d = Length({frame.end.x - frame.start.x, frame.end.y - frame.start.y});
    if (d <= std::fabs(r0 - r1)) {
        // One end's circle holds the other: the limb is that circle.
        const FigurePoint& c = r0 >= r1 ? frame.start : frame.end;
        cairo_new_sub_path(cr);
        cairo_arc(cr, c.x, c.y, std::max(r0, r1), 0, 2 * std::numbers::pi);
        cairo_close_path(cr);
        return;
    }
    // The outer tangents touch both circles where the normal leans back by
    // `spread` from the bone's direction.
    const double axis = std::atan2(frame.along.y, frame.along.x);
    const double spread = std::acos((r0 - r1) / d);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, frame.end.x, frame.end.y, r1, axis + spread, axis - spread);
    cairo_arc_negative(cr, frame.start.x, frame.start.y, r0, axis - spread, axis + spread);
    cairo_close_path(cr);
}

void EllipsePath(cairo_t* cr, const FigureShape& shape, const FigureBoneFrame& frame) {
    const FigurePoint c = frame.At(shape.values[0], shape.values[1]);
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, frame.along.x * shape.values[2], frame.along.y * shape.values[2], frame.front.x * shape.values[3],
                      frame.front.y * shape.values[3], c.x, c.y);
    cairo_transform(cr, &m);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Each corner is cut a share of the way along its edges and the cut is
// bent through the corner, so spikes stay pointed enough to read as hair.
void PolyPath(cairo_t* cr, const FigureShape& shape, const FigureBoneFrame& frame) {
    const std::vector<FigurePoint> p = PolyPoints(shape, frame);
    const size_t n = p.size();
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const FigurePoint& corner = p[i];
        const FigurePoint in = Lerp(corner, p[(i + n - 1) % n], kCornerCut);
        const FigurePoint out = Lerp(corner, p[(i + 1) % n], kCornerCut);
        if (i == 0) cairo_move_to(cr, in.x, in.y);
        else cairo_line_to(cr, in.x, in.y);
        // A quadratic curve through the corner, written as a cubic.
        const FigurePoint c1 = Lerp(in, corner, 2.0 / 3.0), c2 = Lerp(out, corner, 2.0 / 3.0);
        cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, out.x, out.y);
    }
    cairo_close_path(cr);
}

}  // namespace

void FigureBounds::Add(FigurePoint p, double reach) {
    const FigureBounds point{p.x - reach, p.y - reach, p.x + reach, p.y + reach};
    Add(point);
}

void FigureBounds::Add(const FigureBounds& other) {
    if (other.Empty()) return;
    if (Empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void FigureShape_Path(cairo_t* cr, const FigureShape& shape, const FigureBoneFrame& frame) {
    switch (shape.kind) {
    case FigureShapeKind::Limb: LimbPath(cr, shape, frame); break;
    case FigureShapeKind::Ellipse: EllipsePath(cr, shape, frame); break;
    case FigureShapeKind::Poly: PolyPath(cr, shape, frame); break;
    }
}

FigureBounds FigureShape_Bounds(const FigureShape& shape, const FigureBoneFrame& frame) {
    FigureBounds bounds;
    switch (shape.kind) {
    case FigureShapeKind::Limb:
        bounds.Add(frame.start, shape.values[0] / 2);
        bounds.Add(frame.end, shape.values[1] / 2);
        break;
    case FigureShapeKind::Ellipse:
        bounds.Add(frame.At(shape.values[0], shape.values[1]), std::max(shape.values[2], shape.values[3]));
        break;
    case FigureShapeKind::Poly:
        for (const FigurePoint& p : PolyPoints(shape, frame)) bounds.Add(p);
        break;
    }
    return bounds;
}

double FigureShape_Light(const FigureShape& shape, const FigureBoneFrame& frame, FigurePoint p) {
    switch (shape.kind) {
    case FigureShapeKind::Limb: {
        // Round across the bone: the normal points from the nearest point of
        // the bone, its length the share of the limb's radius there.
        const FigurePoint d{frame.end.x - frame.start.x, frame.end.y - frame.start.y};
        const double length2 = d.x * d.x + d.y * d.y;
        const double t = length2 > 0 ? std::clamp(((p.x - frame.start.x) * d.x + (p.y - frame.start.y) * d.y) / length2, 0.0, 1.0) : 0.0;
        const FigurePoint nearest = Lerp(frame.start, frame.end, t);
        const double radius = (shape.values[0] + (shape.values[1] - shape.values[0]) * t) / 2;
        return RoundLight({(p.x - nearest.x) / radius, (p.y - nearest.y) / radius});
    }
    case FigureShapeKind::Ellipse: {
        const FigurePoint c = frame.At(shape.values[0], shape.values[1]);
        const FigurePoint o{p.x - c.x, p.y - c.y};
        const double u = (o.x * frame.along.x + o.y * frame.along.y) / shape.values[2];
        const double v = (o.x * frame.front.x + o.y * frame.front.y) / shape.values[3];
        return RoundLight({frame.along.x * u + frame.front.x * v, frame.along.y * u + frame.front.y * v});
    }
    case FigureShapeKind::Poly: {
        // Cloth and hair are flatter than limbs: a gentler curve over the
        // shape's bounds.
        const FigureBounds b = FigureShape_Bounds(shape, frame);
        const double hx = std::max(1.0, (b.right - b.left) / 2), hy = std::max(1.0, (b.bottom - b.top) / 2);
        constexpr double kFlatter = 0.8;
        return RoundLight({kFlatter * (p.x - (b.left + hx)) / hx, kFlatter * (p.y - (b.top + hy)) / hy});
    }
    }
    return 0.0;
}

double FigureShape_OutlineWidth(const FigureShape& shape) {
    double smallest = kOutline * 4;
    if (shape.kind == FigureShapeKind::Limb) smallest = std::min(shape.values[0], shape.values[1]);
    if (shape.kind == FigureShapeKind::Ellipse) smallest = 2 * std::min(shape.values[2], shape.values[3]);
    return std::clamp(smallest / 4, 1.0, kOutline);
}
