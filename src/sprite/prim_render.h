// Primitive shapes a pattern part can be drawn as, textured with the part's
// image: a rectangle, a ring band, a flat donut, a sphere and a cone. Each
// renderer cuts its shape into quads (segments); the pattern drawer asks for
// the count and, segment by segment, the four corners in the part's local
// space and the texture rectangle.
//
// Shape records are PAniRect words: 0 the kind, 3.. the parameters.
#pragma once
#include <cstdint>

#include "gfx/dx_math.h"
#include "sprite/pat_file.h"

class CPAniPrimRender_base {
public:
    virtual ~CPAniPrimRender_base() = default;
    virtual int32_t SegmentCount() const = 0;
    // Computes segment i's corners: 0 gets (u, v), 1 (u + du, v), 2 (u, v +
    // dv), 3 (u + du, v + dv).
    virtual void BeginSegment(int32_t i) = 0;
    virtual void EndSegment() = 0;

    // Sets the shape up from the part's source rectangle in pixels, its shape
    // record, the morph target's record (or null) and the morph factor.
    void Update(float u, float v, float width, float height, const PAniRect& shape, const PAniRect* target,
                float x);

    float uStart = 0, vStart = 0, uSize = 0, vSize = 0;
    DxVec3 corner[4];

protected:
    virtual void Setup() = 0;
    // Word numbers that morph towards the target's.
    virtual int32_t MorphWords() const = 0;

    float u0 = 0, v0 = 0, width = 0, height = 0;
    PAniRect words{};
};

class CPAniPrimRender_Rect final : public CPAniPrimRender_base {
public:
    int32_t SegmentCount() const override { return 1; }
    void BeginSegment(int32_t) override {}
    void EndSegment() override {}

private:
    void Setup() override;
    int32_t MorphWords() const override { return 2; }
};

// The ring and the donut share the segment matrix that carries their points
// around the z axis.
class CPAniPrimRender_Ring : public CPAniPrimRender_base {
public:
    int32_t SegmentCount() const override;
    void BeginSegment(int32_t i) override;
    void EndSegment() override;

protected:
    void Setup() override;
    int32_t MorphWords() const override { return 6; }
    virtual void SetCorners();
    DxVec3 Advance(const DxVec3& point, const DxVec3& start, int32_t i) const;

    DxMatrix step_;
    DxVec3 start_, current_, next_;
    DxVec3 innerStart_, inner_, innerNext_;
};

class CPAniPrimRender_Donuts final : public CPAniPrimRender_Ring {
public:
    void BeginSegment(int32_t i) override;
    void EndSegment() override;

private:
    void Setup() override;
};

// The sphere and the cone walk M segments around each of L rings.
class CPAniPrimRender_Sphere : public CPAniPrimRender_base {
public:
    int32_t SegmentCount() const override;
    void BeginSegment(int32_t i) override;
    void EndSegment() override;

protected:
    void Setup() override;
    int32_t MorphWords() const override { return 5; }
    virtual int32_t Around() const { return words[4]; }
    virtual int32_t Rings() const { return words[5]; }
    // Moves the ring point one ring on.
    virtual void StepRing();

    DxMatrix around_;
    DxMatrix ring_;
    DxVec3 point_;
    DxVec3 p0_, p1_, p0n_, p1n_;
};

class CPAniPrimRender_Corn final : public CPAniPrimRender_Sphere {
private:
    void Setup() override;
    int32_t Around() const override { return words[5]; }
    int32_t Rings() const override { return words[6]; }
    void StepRing() override;
};

// One renderer of each kind, kept on the drawer's stack.
struct PAniPrimSet {
    CPAniPrimRender_Rect rect;
    CPAniPrimRender_Ring ring;
    CPAniPrimRender_Donuts donut;
    CPAniPrimRender_Sphere sphere;
    CPAniPrimRender_Corn cone;
};
// The renderer for shape kind 2-6; null for other kinds.
CPAniPrimRender_base* PAniPrim_Select(int32_t kind, PAniPrimSet* set);

// Segment counts above this are taken as a broken file and drawn as none.
constexpr int32_t kPAniMaxSegments = 16384;
