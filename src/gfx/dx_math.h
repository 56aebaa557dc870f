// 4x4 matrices and 3-vectors in Direct3D's convention: row vectors, matrices
// stored row by row, a point p transformed as p x M.
#pragma once

struct DxVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct DxVec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

struct DxMatrix {
    float m[16];
};

DxMatrix DxMatrix_Identity();
DxMatrix DxMatrix_Multiply(const DxMatrix& a, const DxMatrix& b);
DxMatrix DxMatrix_Translation(float x, float y, float z);
DxMatrix DxMatrix_Scaling(float x, float y, float z);
// Rotation by radians about a unit axis.
DxMatrix DxMatrix_RotationAxis(const DxVec3& axis, float radians);
// Left-handed look-at and perspective projection (depth 0..1).
DxMatrix DxMatrix_LookAtLH(const DxVec3& eye, const DxVec3& at, const DxVec3& up);
DxMatrix DxMatrix_PerspectiveFovLH(float fovY, float aspect, float zNear, float zFar);
// (x, y, z, 1) x M.
DxVec4 DxVec3_Transform(const DxVec3& v, const DxMatrix& m);
// Direction only: (x, y, z, 0) x M.
DxVec3 DxVec3_TransformNormal(const DxVec3& v, const DxMatrix& m);
float DxVec3_Length(const DxVec3& v);
DxVec3 DxVec3_Normalize(const DxVec3& v);

// The draw list's helpers: m becomes m x R for a rotation about X, Y or Z by
// turns (1.0 = 360 degrees).
void Matrix44_SetIdentity(DxMatrix& m);
void Matrix44_RotateX(DxMatrix& m, float turns);
void Matrix44_RotateY(DxMatrix& m, float turns);
void Matrix44_RotateZ(DxMatrix& m, float turns);
