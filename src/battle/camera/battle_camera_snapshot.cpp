// The camera's battle-state block: integers, and floats and matrices as their
// bit patterns, big-endian; followed objects as pool handles (0 none). The
// matrices are read back as written, not rebuilt.
#include "battle/camera/battle_camera.h"

#include <array>
#include <initializer_list>

#include "chara/objects/object_snapshot_archive.h"
#include "files/rand_gen.h"

namespace {

constexpr size_t kFixedBytes = 1085;
constexpr size_t kPointBytes = 8;
constexpr size_t kMatrixBytes = 64;

template <class Camera>
auto HeaderFloats(Camera& c) {
    return std::array{&c.fovDegrees, &c.eyeYOffset, &c.screenYOffset, &c.halfWidth,
                      &c.halfHeight, &c.invHalfWidth, &c.invHalfHeight, &c.aspect};
}

template <class Camera>
auto Elements(Camera& c) {
    return std::array{&c.display, &c.trueCam, &c.view, &c.offset};
}

template <class Camera>
auto Focuses(Camera& c) {
    return std::array{&c.focus[0], &c.focus[1], &c.clipFocus};
}

template <class Ar, class Matrix>
void VisitMatrix(Ar& ar, Matrix& m) {
    for (auto& v : m.m) ar.Float(v);
}

template <class Ar, class Element>
void VisitElement(Ar& ar, Element& e) {
    Snap_Link(ar, e.target);
    ar.Int(e.x);
    ar.Int(e.y);
    ar.Int(e.z);
    ar.Float(e.zoom);
}

template <class Focus>
auto FocusWords(Focus& f) {
    return std::array{&f.typeIn, &f.typeOut, &f.state, &f.timer, &f.inFrames, &f.keepFrames, &f.outFrames};
}

template <class Camera>
auto StateWords(Camera& c) {
    return std::array{&c.zoomState, &c.zoomDelay, &c.clipping, &c.updateFlags, &c.updateFlagTimer};
}

// The state words, the header, the list lengths, the quake table, the four
// elements, the quake generator and slots, the focus cameras, the matrices
// and eye, the bounds, then the two lists.
constexpr auto kVisitCamera = []<class Ar>(Ar& ar, auto& c, auto& quakeTable) {
    for (auto* v : StateWords(c)) ar.Int(*v);
    ar.Int(c.stageWidth);
    for (auto* v : HeaderFloats(c)) ar.Float(*v);
    size_t points = c.targets.size();
    ar.Count(points, kPointBytes);
    ar.Float(c.shift);
    size_t saved = c.savedMatrices.size();
    ar.Count(saved, kMatrixBytes);
    ar.Int(c.shiftActive);
    for (auto& v : quakeTable) ar.Int(v);
    for (auto* e : Elements(c)) VisitElement(ar, *e);
    SyncRand_Visit(ar, c.quakeRand);
    ar.Int(c.quakeCurrent);
    if (c.quakeCurrent < 0 || c.quakeCurrent >= kQuakeSlotCount) ar.Fail();
    for (auto& q : c.quake) {
        ar.Int(q.value);
        ar.Int(q.frames);
        ar.Int(q.type);
    }
    for (auto* f : Focuses(c)) {
        for (auto* v : FocusWords(*f)) ar.Int(*v);
        ar.Float(f->t);
        ar.Float(f->weight);
        VisitElement(ar, *f);
    }
    for (auto& m : c.matrices) VisitMatrix(ar, m);
    for (auto& v : c.eye) ar.Float(v);
    ar.Ints(c.eyeUnits);
    for (auto& v : c.screenEye) ar.Float(v);
    ar.Fields(c.minX, c.minY, c.maxX, c.maxY);
    if (ar.Failed()) return;
    if constexpr (Ar::kReading) {
        c.targets.resize(points);
        c.savedMatrices.resize(saved);
    }
    for (auto& p : c.targets) {
        ar.Int(p.x);
        ar.Int(p.y);
    }
    for (auto& m : c.savedMatrices) VisitMatrix(ar, m);
};

}  // namespace

size_t BtlCamera_Save(uint8_t* out, size_t room) {
    // A buffer too small is left as it was.
    const BtlCamera& c = BtlCamera_Get();
    if (room < kFixedBytes + c.targets.size() * kPointBytes + c.savedMatrices.size() * kMatrixBytes) return 0;
    return Snap_Save(out, room, kVisitCamera, c, g_BtlQuakeTable);
}

size_t BtlCamera_Load(const uint8_t* in, size_t size) {
    return Snap_Load(in, size, kVisitCamera, BtlCamera_Get(), g_BtlQuakeTable);
}
