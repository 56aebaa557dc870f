/*
 * Derives push, hurt and attack boxes from the bounds of a posed figure's shapes. BoneBounds
 * measures one bone, and the public functions merge those bounds by name or by parentage. The work
 * stays in floating point until Box rounds the result. The frames must belong to the same figure,
 * one per bone in the same order, because both are read with the same index.
 */
#include "figure_boxes.h"

#include <cmath>

#include "figure_shapes.h"

namespace {

constexpr double kAttackGrowth = 4.0;
// A hurt box with at least this share of its area inside another joins it.
constexpr double kMostlyInside = 0.6;

enum class Part { Other, Head, Body, LowerArm, Leg };

// Only the beginning of the name counts, so "forearm" matches "fore" and not "arm".
Part PartOf(const std::string& name) {
    static const std::pair<const char*, Part> kPrefixes[] = {
        {"head", Part::Head}, {"neck", Part::Head},      {"torso", Part::Body}, {"hips", Part::Body}, {"arm", Part::Body},
        {"fore", Part::LowerArm}, {"hand", Part::LowerArm}, {"thigh", Part::Leg}, {"shin", Part::Leg}, {"foot", Part::Leg},
        {"leg", Part::Leg}};
    for (const auto& [prefix, part] : kPrefixes)
        if (name.rfind(prefix, 0) == 0) return part;
    return Part::Other;
}

// The bounds of a bone's shapes (its line, when it has none).
FigureBounds BoneBounds(const Figure& figure, const std::vector<FigureBoneFrame>& frames, int bone) {
    const FigureBoneFrame& frame = frames[size_t(bone)];
    FigureBounds bounds;
    for (const FigureShape& shape : figure.shapes)
        if (shape.bone == bone) bounds.Add(FigureShape_Bounds(shape, frame));
    // A bone without shapes still counts through its two end points, so it can widen a box.
    if (bounds.Empty()) {
        bounds.Add(frame.start);
        bounds.Add(frame.end);
    }
    return bounds;
}

FigureBounds PartBounds(const Figure& figure, const std::vector<FigureBoneFrame>& frames, Part part) {
    FigureBounds bounds;
    for (size_t i = 0; i < figure.bones.size(); ++i)
        if (PartOf(figure.bones[i].name) == part) bounds.Add(BoneBounds(figure, frames, int(i)));
    return bounds;
}

// Rounds outwards so that no part of the bounds is cut off: -3.2 to 7.1 becomes -4 to 8.
FigureBox Box(const FigureBounds& b) {
    return {int(std::floor(b.left)), int(std::floor(b.top)), int(std::ceil(b.right)), int(std::ceil(b.bottom))};
}

double Area(const FigureBounds& b) { return (b.right - b.left) * (b.bottom - b.top); }

// Boxes that are apart or only touch give 0. Both sides are tested before multiplying, since two
// negative gaps would make a positive area.
double Overlap(const FigureBounds& a, const FigureBounds& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0.0;
}

}  // namespace

// The width leaves out head, arms and lower legs, so a stretched punch or kick does not widen the
// push box. The bottom comes from all bones, hair and coat tails included. Without a torso the top
// of the hips and thighs serves; on false, out is left untouched.
bool FigureBoxes_Body(const Figure& figure, const std::vector<FigureBoneFrame>& frames, FigureBox* out) {
    FigureBounds across, torso, everything;
    for (size_t i = 0; i < figure.bones.size(); ++i) {
        const std::string& name = figure.bones[i].name;
        const FigureBounds bone = BoneBounds(figure, frames, int(i));
        everything.Add(bone);
        if (name.rfind("torso", 0) == 0) torso.Add(bone);
        if (name.rfind("torso", 0) == 0 || name.rfind("hips", 0) == 0 || name.rfind("thigh", 0) == 0) across.Add(bone);
    }
    if (across.Empty()) return false;
    const double top = torso.Empty() ? across.top : torso.top;
    *out = Box({across.left, top, across.right, everything.bottom});
    return true;
}

std::vector<FigureBox> FigureBoxes_Hurt(const Figure& figure, const std::vector<FigureBoneFrame>& frames) {
    std::vector<FigureBounds> boxes;
    // The order matters: a part is compared only with the boxes kept before it, and those may
    // already have grown by a join.
    for (Part part : {Part::Body, Part::Head, Part::Leg, Part::LowerArm}) {
        FigureBounds bounds = PartBounds(figure, frames, part);
        if (bounds.Empty()) continue;
        bool joined = false;
        for (FigureBounds& other : boxes)
            if (!joined && Overlap(bounds, other) >= kMostlyInside * Area(bounds)) {
                other.Add(bounds);
                joined = true;
            }
        if (!joined) boxes.push_back(bounds);
    }
    std::vector<FigureBox> out;
    for (const FigureBounds& b : boxes) out.push_back(Box(b));
    return out;
}

// The given bone must be a valid index. For an arm at 3 with fore 4 and hand 5, each marks the
// next, while a leg at 6 whose parent is 1 stays out because 1 was never marked.
FigureBox FigureBoxes_Attack(const Figure& figure, const std::vector<FigureBoneFrame>& frames, int bone) {
    // Bones come after their parents, so one pass finds every descendant.
    std::vector<bool> hangs(figure.bones.size(), false);
    FigureBounds bounds;
    for (size_t i = size_t(bone); i < figure.bones.size(); ++i) {
        const int parent = figure.bones[i].parent;
        hangs[i] = int(i) == bone || (parent >= 0 && hangs[size_t(parent)]);
        if (hangs[i]) bounds.Add(BoneBounds(figure, frames, int(i)));
    }
    // Grown before rounding, so the margin is added to the exact bounds.
    return Box(bounds.Grown(kAttackGrowth));
}
