// The camera's battle-state block: integers big-endian, floats and matrices
// as their raw little-endian bit patterns, followed objects as pool handles
// (0 none). The matrices are read back as written, not rebuilt.
#include "battle/camera/battle_camera.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "chara/objects/object_pools.h"
#include "files/byte_reader.h"
#include "files/byte_writer.h"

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

void WriteMatrix(ByteWriter& w, const DxMatrix& m) {
    for (float v : m.m) w.LeF32(v);
}
void ReadMatrix(ByteReader& r, DxMatrix& m) {
    for (float& v : m.m) v = r.LeF32();
}

void WriteElement(ByteWriter& w, const CBtlCamera_Element& e) {
    w.BeU32(BtlObj_GetHandle(e.target));
    w.BeI32(e.x);
    w.BeI32(e.y);
    w.BeI32(e.z);
    w.LeF32(e.zoom);
}
void ReadElement(ByteReader& r, CBtlCamera_Element& e) {
    e.target = BtlObj_FromHandle(r.BeU32());
    e.x = r.BeI32();
    e.y = r.BeI32();
    e.z = r.BeI32();
    e.zoom = r.LeF32();
}

template <class Focus>
auto FocusWords(Focus& f) {
    return std::array{&f.typeIn, &f.typeOut, &f.state, &f.timer, &f.inFrames, &f.keepFrames, &f.outFrames};
}

template <class Camera>
auto StateWords(Camera& c) {
    return std::array{&c.zoomState, &c.zoomDelay, &c.clipping, &c.updateFlags, &c.updateFlagTimer};
}

}  // namespace

size_t BtlCamera_Save(uint8_t* out, size_t room) {
    const BtlCamera& c = BtlCamera_Get();
    const size_t bytes = kFixedBytes + c.targets.size() * kPointBytes + c.savedMatrices.size() * kMatrixBytes;
    if (!out || room < bytes) return 0;
    ByteWriter w(out, room);
    for (const int32_t* v : StateWords(c)) w.BeI32(*v);
    w.BeI32(c.stageWidth);
    for (const float* v : HeaderFloats(c)) w.LeF32(*v);
    w.BeI32(int32_t(c.targets.size()));
    w.LeF32(c.shift);
    w.BeI32(int32_t(c.savedMatrices.size()));
    w.U8(c.shiftActive);
    for (int32_t v : g_BtlQuakeTable) w.BeI32(v);
    for (const CBtlCamera_Element* e : Elements(c)) WriteElement(w, *e);
    uint8_t rand[kSyncRandSnapshotBytes];
    SyncRand_Save(c.quakeRand, rand, sizeof rand);
    w.Bytes(rand, sizeof rand);
    w.BeI32(c.quakeCurrent);
    for (const BtlQuakeSlot& q : c.quake) {
        w.BeI32(q.value);
        w.BeI16(q.frames);
        w.BeI16(q.type);
    }
    for (const CBtlFocusCamera_Element* f : Focuses(c)) {
        for (const int32_t* v : FocusWords(*f)) w.BeI32(*v);
        w.LeF32(f->t);
        w.LeF32(f->weight);
        WriteElement(w, *f);
    }
    for (const DxMatrix& m : c.matrices) WriteMatrix(w, m);
    for (float v : c.eye) w.LeF32(v);
    for (int32_t v : c.eyeUnits) w.BeI32(v);
    for (float v : c.screenEye) w.LeF32(v);
    for (int32_t v : {c.minX, c.minY, c.maxX, c.maxY}) w.BeI32(v);
    for (const BtlCameraPoint& p : c.targets) {
        w.BeI32(p.x);
        w.BeI32(p.y);
    }
    for (const DxMatrix& m : c.savedMatrices) WriteMatrix(w, m);
    return w.Failed() ? 0 : w.Position();
}

size_t BtlCamera_Load(const uint8_t* in, size_t size) {
    if (!in || size < kFixedBytes) return 0;
    ByteReader r(in, size);
    BtlCamera c = BtlCamera_Get();
    for (int32_t* v : StateWords(c)) *v = r.BeI32();
    c.stageWidth = r.BeI32();
    for (float* v : HeaderFloats(c)) *v = r.LeF32();
    const int32_t points = r.BeI32();
    c.shift = r.LeF32();
    const int32_t saved = r.BeI32();
    // Lists longer than the input can hold are damage, not state.
    if (points < 0 || saved < 0 ||
        kFixedBytes + size_t(points) * kPointBytes + size_t(saved) * kMatrixBytes > size)
        return 0;
    c.shiftActive = r.U8();
    int32_t table[8];
    for (int32_t& v : table) v = r.BeI32();
    for (CBtlCamera_Element* e : Elements(c)) ReadElement(r, *e);
    const uint8_t* rand = r.Bytes(kSyncRandSnapshotBytes);
    if (!rand || SyncRand_Load(c.quakeRand, rand, kSyncRandSnapshotBytes) == 0) return 0;
    c.quakeCurrent = r.BeI32();
    for (BtlQuakeSlot& q : c.quake) {
        q.value = r.BeI32();
        q.frames = r.BeI16();
        q.type = r.BeI16();
    }
    for (CBtlFocusCamera_Element* f : Focuses(c)) {
        for (int32_t* v : FocusWords(*f)) *v = r.BeI32();
        f->t = r.LeF32();
        f->weight = r.LeF32();
        ReadElement(r, *f);
    }
    for (DxMatrix& m : c.matrices) ReadMatrix(r, m);
    for (float& v : c.eye) v = r.LeF32();
    for (int32_t& v : c.eyeUnits) v = r.BeI32();
    for (float& v : c.screenEye) v = r.LeF32();
    for (int32_t* v : {&c.minX, &c.minY, &c.maxX, &c.maxY}) *v = r.BeI32();
    c.targets.resize(size_t(points));
    for (BtlCameraPoint& p : c.targets) {
        p.x = r.BeI32();
        p.y = r.BeI32();
    }
    c.savedMatrices.resize(size_t(saved));
    for (DxMatrix& m : c.savedMatrices) ReadMatrix(r, m);
    if (r.Failed() || c.quakeCurrent < 0 || c.quakeCurrent >= kQuakeSlotCount) return 0;
    std::copy(std::begin(table), std::end(table), std::begin(g_BtlQuakeTable));
    BtlCamera_Get() = std::move(c);
    return r.Position();
}
