/*
 * Keeps a look-at camera as a point, a direction from that point towards the eye, and a distance.
 * Orbit turns the direction and Translate moves the point, but neither touches the view matrix:
 * Update then places the eye at point + direction * distance and rebuilds the matrix through
 * SetView. DxCamera_Get hands out two shared cameras.
 */
#include "gfx/dx_camera.h"

#include <cmath>

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;

float AngleToUpDegrees(const DxVec3& direction) {
    const DxVec3 n = DxVec3_Normalize(direction);
    // Rounding can push n.y just past 1, where acos gives NaN.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, n.y))) / kDegrees;
}
}  // namespace

CDxCamera::CDxCamera()
    : view(DxMatrix_Identity()),
      projection(DxMatrix_Identity()),
      direction{0.0f, 0.0f, -1.0f},
      eye{0.0f, 0.0f, -1.0f},
      at{0.0f, 0.0f, 0.0f},
      distance(1.0f),
      fov(1.0471976f),
      aspect(1.3333334f),
      zNear(0.1f),
      zFar(10000.0f) {
    SetView(&eye, &at);
    SetProjection(fov, aspect, zNear, zFar);
}

void CDxCamera::SetView(const DxVec3* newEye, const DxVec3* newAt) {
    if (!newEye || !newAt) return;
    // Direction and distance stay as they were, so a later Update replaces an eye given here.
    eye = *newEye;
    at = *newAt;
    view = DxMatrix_LookAtLH(eye, at, {0.0f, 1.0f, 0.0f});
}

void CDxCamera::SetProjection(float newFov, float newAspect, float newNear, float newFar) {
    fov = newFov;
    aspect = newAspect;
    zNear = newNear;
    zFar = newFar;
    projection = DxMatrix_PerspectiveFovLH(fov, aspect, zNear, zFar);
}

int CDxCamera::Orbit(float pitch, float yaw) {
    if (std::fabs(pitch) + std::fabs(yaw) < 0.00001f) return 0;
    direction = DxVec3_TransformNormal(direction, DxMatrix_RotationAxis({0.0f, 1.0f, 0.0f}, yaw * kDegrees));
    const float e = AngleToUpDegrees(direction);
    // A positive pitch lessens the angle to +Y. With e at 90 and pitch 100 the angle would be -10,
    // so pitch becomes 89 and the angle stops at 1 degree.
    if (e - pitch > 179.0f) pitch = e - 179.0f;
    if (e - pitch < 1.0f) pitch = e - 1.0f;
    const DxVec3 axis{-direction.z, 0.0f, direction.x};
    if (DxVec3_Length(axis) > 0.0f)
        direction = DxVec3_TransformNormal(direction, DxMatrix_RotationAxis(axis, pitch * kDegrees));
    return 1;
}

void CDxCamera::Translate(float x, float y, float z) {
    at.x += x;
    at.y += y;
    at.z += z;
}

void CDxCamera::Update() {
    const DxVec3 newEye{at.x + direction.x * distance, at.y + direction.y * distance, at.z + direction.z * distance};
    SetView(&newEye, &at);
}

CDxCamera& DxCamera_Get(int index) {
    static CDxCamera cameras[2];
    return cameras[index == 1 ? 1 : 0];
}
