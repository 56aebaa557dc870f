/*
 * Cuts shapes into textured quads; all but the rectangle do so by stepping points round the z
 * axis. Update morphs the shape words, scales the texture rectangle and calls the shape's Setup,
 * which places the starting points and divides the texture steps. The caller then runs
 * BeginSegment and EndSegment for i from 0 upwards: the first fills the corners, the second
 * carries the far edge over as the next near edge. That state lives in the renderer, so segments
 * cannot be skipped, and another pass over a stepped shape needs a fresh Update.
 */
#include "sprite/prim_render.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float kPrimPage = 256.0f;

DxVec3 Transform(const DxVec3& p, const DxMatrix& m) {
    DxVec4 r = DxVec3_Transform(p, m);
    return {r.x, r.y, r.z};
}

DxMatrix RotationZ(float turns) {
    DxMatrix m = DxMatrix_Identity();
    Matrix44_RotateZ(m, turns);
    return m;
}

DxMatrix RotationX(float turns) {
    DxMatrix m = DxMatrix_Identity();
    Matrix44_RotateX(m, turns);
    return m;
}

DxVec3 WithZ(DxVec3 p, float dz) {
    p.z += dz;
    return p;
}

// The 64-bit parameter takes the product of two 32-bit words without overflow: 128 x 128 = 16384
// still passes, while 200 x 200 = 40000 gives 0.
int32_t Bounded(int64_t count) { return count > 0 && count <= kPAniMaxSegments ? int32_t(count) : 0; }

}  // namespace

void CPAniPrimRender_base::Update(float u, float v, float w, float h, const PAniRect& shape, const PAniRect* target,
                                  float x) {
    u0 = u;
    v0 = v;
    width = w;
    height = h;
    words = shape;
    if (target && (*target)[0] == shape[0]) {
        for (int32_t i = 3; i < 3 + MorphWords(); ++i) {
            int64_t p = shape[size_t(i)];
            // Truncation rounds the movement towards zero: at x = 0.5, 10 towards 15 gives 12 and
            // 10 towards 5 gives 8. Segment counts morph this way too, so SegmentCount has to be
            // asked after Update.
            double moved = double(p) + std::trunc(double(int64_t((*target)[size_t(i)]) - p) * double(x));
            // Clamped first, because casting an out-of-range double to int32_t is undefined.
            words[size_t(i)] = int32_t(std::clamp(moved, double(INT32_MIN), double(INT32_MAX)));
        }
    }
    uStart = u / kPrimPage;
    vStart = v / kPrimPage;
    uSize = w / kPrimPage;
    vSize = h / kPrimPage;
    Setup();
}

void CPAniPrimRender_Rect::Setup() {
    // Words 5 and 6 hold the position and lie outside the two morphing words, so a morph changes
    // only the size.
    float x = float(words[5]), y = float(words[6]), w = float(words[3]), h = float(words[4]);
    corner[0] = {x, y, 0};
    corner[1] = {x + w, y, 0};
    corner[2] = {x, y + h, 0};
    corner[3] = {x + w, y + h, 0};
}

int32_t CPAniPrimRender_Ring::SegmentCount() const { return Bounded(words[5]); }

void CPAniPrimRender_Ring::Setup() {
    int32_t n = SegmentCount();
    if (n == 0) return;
    float radius = float(words[3]);
    vSize = vSize / float(n);
    // Word 6 is the whole sweep in ten-thousandths of a turn: 5000 over 10 segments turns 0.05
    // each. Word 7 is the total rise in z, shared out evenly.
    step_ = RotationZ(float(words[6]) / 10000.0f / float(n));
    step_.m[14] = float(words[7]) / float(n);
    // A shrink pulls each segment inwards: the ring becomes a spiral.
    if (words[8] != 0 && radius != 0.0f) {
        // Radius 100, shrink 50 and 10 segments give k = 0.95, applied again at every step. Only
        // the elements that feed x and y are scaled, so the rise in z is unaffected.
        float k = 1.0f - float(words[8]) / radius / float(n);
        for (int i : {0, 1, 4, 5, 12, 13}) step_.m[i] *= k;
    }
    start_ = current_ = {0.0f, -radius, 0.0f};
}

DxVec3 CPAniPrimRender_Ring::Advance(const DxVec3& point, const DxVec3& start, int32_t i) const {
    DxVec3 next = Transform(point, step_);
    // The last segment of a full circle closes on the start point exactly.
    if (i == SegmentCount() - 1 && words[6] == 10000) {
        // z is not copied, so a ring that rises keeps its height at the joint.
        next.x = start.x;
        next.y = start.y;
    }
    return next;
}

void CPAniPrimRender_Ring::SetCorners() {
    float h = float(words[4]);
    corner[0] = WithZ(current_, -h);
    corner[1] = WithZ(current_, h);
    corner[2] = WithZ(next_, -h);
    corner[3] = WithZ(next_, h);
}

void CPAniPrimRender_Ring::BeginSegment(int32_t i) {
    next_ = Advance(current_, start_, i);
    SetCorners();
}

void CPAniPrimRender_Ring::EndSegment() {
    current_ = next_;
    vStart += vSize;
}

void CPAniPrimRender_Donuts::Setup() {
    CPAniPrimRender_Ring::Setup();
    // Word 4 is the width of the band here, not a height as in the ring: radius 100 and width 30
    // start the inner point at y = -70.
    innerStart_ = inner_ = {0.0f, float(words[4]) - float(words[3]), 0.0f};
}

void CPAniPrimRender_Donuts::BeginSegment(int32_t i) {
    next_ = Advance(current_, start_, i);
    innerNext_ = Advance(inner_, innerStart_, i);
    corner[0] = inner_;
    corner[1] = current_;
    corner[2] = innerNext_;
    corner[3] = next_;
}

void CPAniPrimRender_Donuts::EndSegment() {
    CPAniPrimRender_Ring::EndSegment();
    inner_ = innerNext_;
}

int32_t CPAniPrimRender_Sphere::SegmentCount() const {
    int32_t m = Around(), l = Rings();
    return m > 0 && l > 0 ? Bounded(int64_t(m) * l) : 0;
}

void CPAniPrimRender_Sphere::Setup() {
    if (SegmentCount() == 0) return;
    uSize /= float(Around());
    vSize /= float(Rings());
    // A word 7 of 10000 is half a turn, from pole to pole; with 8 rings each step tilts the point
    // by 1/16 turn.
    ring_ = RotationX(float(words[7]) / 10000.0f / 2.0f / float(Rings()));
    around_ = RotationZ(-float(words[6]) / 10000.0f / float(Around()));
    point_ = {0.0f, 0.0f, -float(words[3])};
}

void CPAniPrimRender_Sphere::StepRing() { point_ = Transform(point_, ring_); }

void CPAniPrimRender_Sphere::BeginSegment(int32_t i) {
    // A new ring starts every Around() segments: u returns to the left edge, v moves one row down,
    // and the old ring point and the stepped one become the two edges. The modulo relies on
    // SegmentCount being non-zero.
    if (i % Around() == 0) {
        if (i > 0) {
            uStart = u0 / kPrimPage;
            vStart += vSize;
        }
        p0_ = point_;
        StepRing();
        p1_ = point_;
    }
    p0n_ = Transform(p0_, around_);
    p1n_ = Transform(p1_, around_);
    corner[0] = p0_;
    corner[1] = p0n_;
    corner[2] = p1_;
    corner[3] = p1n_;
}

void CPAniPrimRender_Sphere::EndSegment() {
    p0_ = p0n_;
    p1_ = p1n_;
    uStart += uSize;
}

void CPAniPrimRender_Corn::Setup() {
    if (SegmentCount() == 0) return;
    uSize /= float(Around());
    vSize /= float(Rings());
    around_ = RotationZ(-float(words[7]) / 10000.0f / float(Around()));
    point_ = {0.0f, -float(words[3]), 0.0f};
}

void CPAniPrimRender_Corn::StepRing() {
    // Moves in a straight line to the axis: words 3 and 4 of 60 and 90 with 3 rings take y through
    // -60, -40, -20, 0 and z through 0, 30, 60, 90.
    point_.y += float(words[3]) / float(Rings());
    point_.z += float(words[4]) / float(Rings());
}

// The result points into set and must not outlive it.
CPAniPrimRender_base* PAniPrim_Select(int32_t kind, PAniPrimSet* set) {
    switch (kind) {
        case 2:
            return &set->rect;
        case 3:
            return &set->ring;
        case 4:
            return &set->donut;
        case 5:
            return &set->sphere;
        case 6:
            return &set->cone;
        default:
            return nullptr;
    }
}
