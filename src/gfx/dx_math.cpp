/*
 * Builds and combines 4x4 matrices held as sixteen floats and carries 3-vectors through them, with
 * no state shared between calls. The builders return a new matrix and fill in only the elements
 * that differ from identity, or from zero for the projection. The Matrix44 helpers change a matrix
 * in place instead, through one column-pair rotation that equals a multiplication on the right.
 * Angles come in two units: the DxMatrix builders take radians, the Matrix44 rotations whole
 * turns.
 */
#include "gfx/dx_math.h"

#include <cmath>

namespace {
constexpr float kTurn = 6.2831855f;

float& At(DxMatrix& m, int row, int column) { return m.m[row * 4 + column]; }
float At(const DxMatrix& m, int row, int column) { return m.m[row * 4 + column]; }

float Dot(const DxVec3& a, const DxVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
DxVec3 Cross(const DxVec3& a, const DxVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Replaces columns a and b of every row by (a cos - b sin, a sin + b cos).
void RotateColumns(DxMatrix& m, int a, int b, float turns) {
    const float c = std::cos(turns * kTurn);
    const float s = std::sin(turns * kTurn);
    for (int row = 0; row < 4; ++row) {
        // Both old values are read before either is written, since each result needs both. A
        // quarter turn of the row pair (1, 0) gives (0, 1).
        const float ca = At(m, row, a);
        const float cb = At(m, row, b);
        At(m, row, a) = ca * c - cb * s;
        At(m, row, b) = ca * s + cb * c;
    }
}
}  // namespace

DxMatrix DxMatrix_Identity() {
    DxMatrix m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0f;
    return m;
}

DxMatrix DxMatrix_Multiply(const DxMatrix& a, const DxMatrix& b) {
    // The sum goes into a separate matrix, so a caller may assign the result to one of its inputs.
    // With row vectors, a acts first and b second.
    DxMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += At(a, i, k) * At(b, k, j);
            At(r, i, j) = sum;
        }
    return r;
}

DxMatrix DxMatrix_Translation(float x, float y, float z) {
    DxMatrix m = DxMatrix_Identity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

DxMatrix DxMatrix_Scaling(float x, float y, float z) {
    DxMatrix m = DxMatrix_Identity();
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

DxMatrix DxMatrix_RotationAxis(const DxVec3& axis, float radians) {
    // A zero axis stays zero, which leaves cos(radians) on the first three diagonal elements and
    // no rotation.
    const DxVec3 n = DxVec3_Normalize(axis);
    const float c = std::cos(radians), s = std::sin(radians), t = 1.0f - c;
    DxMatrix m = DxMatrix_Identity();
    // Row-vector form: the transpose of the column-vector rotation.
    m.m[0] = t * n.x * n.x + c;
    m.m[1] = t * n.x * n.y + s * n.z;
    m.m[2] = t * n.x * n.z - s * n.y;
    m.m[4] = t * n.x * n.y - s * n.z;
    m.m[5] = t * n.y * n.y + c;
    m.m[6] = t * n.y * n.z + s * n.x;
    m.m[8] = t * n.x * n.z + s * n.y;
    m.m[9] = t * n.y * n.z - s * n.x;
    m.m[10] = t * n.z * n.z + c;
    return m;
}

DxMatrix DxMatrix_LookAtLH(const DxVec3& eye, const DxVec3& at, const DxVec3& up) {
    const DxVec3 z = DxVec3_Normalize({at.x - eye.x, at.y - eye.y, at.z - eye.z});
    // An up vector parallel to the view direction makes this cross product zero, and x and y are
    // then both zero.
    const DxVec3 x = DxVec3_Normalize(Cross(up, z));
    // No normalizing is needed here: z and x are perpendicular unit vectors.
    const DxVec3 y = Cross(z, x);
    DxMatrix m = DxMatrix_Identity();
    m.m[0] = x.x, m.m[1] = y.x, m.m[2] = z.x;
    m.m[4] = x.y, m.m[5] = y.y, m.m[6] = z.y;
    m.m[8] = x.z, m.m[9] = y.z, m.m[10] = z.z;
    // The eye measured along the three axes and negated, so that the eye itself lands on the
    // origin.
    m.m[12] = -Dot(x, eye), m.m[13] = -Dot(y, eye), m.m[14] = -Dot(z, eye);
    return m;
}

DxMatrix DxMatrix_PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar) {
    const float yScale = 1.0f / std::tan(fovY / 2.0f);
    DxMatrix m{};
    m.m[0] = yScale / aspect;
    m.m[5] = yScale;
    // With zNear 1 and zFar 5, elements 10 and 14 are 1.25 and -1.25. A point at z = 1 gets depth
    // 0 / 1 = 0, and one at z = 5 gets 5 / 5 = 1. Equal planes would divide by zero.
    m.m[10] = zFar / (zFar - zNear);
    // Copies view-space z into w, so the later divide by w shrinks distant points.
    m.m[11] = 1.0f;
    m.m[14] = -zNear * zFar / (zFar - zNear);
    return m;
}

DxVec4 DxVec3_Transform(const DxVec3& v, const DxMatrix& m) {
    DxVec4 r;
    r.x = v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8] + m.m[12];
    r.y = v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9] + m.m[13];
    r.z = v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10] + m.m[14];
    r.w = v.x * m.m[3] + v.y * m.m[7] + v.z * m.m[11] + m.m[15];
    return r;
}

DxVec3 DxVec3_TransformNormal(const DxVec3& v, const DxMatrix& m) {
    return {v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
            v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]};
}

float DxVec3_Length(const DxVec3& v) { return std::sqrt(Dot(v, v)); }

DxVec3 DxVec3_Normalize(const DxVec3& v) {
    const float length = DxVec3_Length(v);
    // A zero vector comes back unchanged, which avoids dividing zero by zero.
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length, v.z / length};
}

void Matrix44_SetIdentity(DxMatrix& m) { m = DxMatrix_Identity(); }
void Matrix44_RotateX(DxMatrix& m, float turns) { RotateColumns(m, 1, 2, turns); }
// About Y column 0 becomes c0 cos + c2 sin and column 2 c2 cos - c0 sin:
// the column pair (2, 0) turned the usual way.
void Matrix44_RotateY(DxMatrix& m, float turns) { RotateColumns(m, 2, 0, turns); }
void Matrix44_RotateZ(DxMatrix& m, float turns) { RotateColumns(m, 0, 1, turns); }
