// The camera's matrices: a left-handed perspective looking along +z at the
// stage plane, the eye placed from the display camera (plus the offset
// camera), and the screen matrix from normalised coordinates to pixels of
// the 1280 x 720 reference screen. They are battle state (in the snapshot),
// so the field of view's tangent comes from our own sine and cosine.
#include "battle/camera/battle_camera.h"

#include "files/det_math.h"

namespace {

constexpr double kDegrees = 0.017453292;
constexpr float kNear = 0.2f;
constexpr float kFar = 1000.0f;
constexpr float kEyeAbovePoint = 280.0f;  // the screen centre lies 280 pixels above the camera point

DxMatrix PerspectiveLH(double fovRadians, float aspect) {
    const double half = fovRadians / 2.0;
    const float yScale = float(DetCos(half) / DetSin(half));
    DxMatrix m{};
    m.m[0] = yScale / aspect;
    m.m[5] = yScale;
    m.m[10] = kFar / (kFar - kNear);
    m.m[11] = 1.0f;
    m.m[14] = -kNear * kFar / (kFar - kNear);
    return m;
}

DxMatrix LookAlongZ(const DxVec3& eye, const DxVec3& at) { return DxMatrix_LookAtLH(eye, at, {0.0f, 1.0f, 0.0f}); }

}  // namespace

void BtlCamera_ComputeMatrices() {
    BtlCamera& c = BtlCamera_Get();
    const float zoom = c.display.zoom * c.offset.zoom;
    const float iz = 1.0f / zoom;
    const float x = float(int64_t(c.display.x) + c.offset.x);
    const float y = float(int64_t(c.display.y) + c.offset.y);
    const float depth = float(int64_t(c.display.z) + c.offset.z);

    DxMatrix projection = PerspectiveLH(double(c.fovDegrees) * kDegrees, 1.0f);
    if (c.shiftActive)
        projection = DxMatrix_Multiply(DxMatrix_Multiply(DxMatrix_Translation(-iz * c.shift, 0.0f, 0.0f), projection),
                                       DxMatrix_Translation(c.shift, 0.0f, 0.0f));
    const float p22 = projection.m[5];
    c.eye[0] = (x / 128.0f) * c.invHalfWidth;
    c.eye[1] = -((y / 128.0f - kEyeAbovePoint * iz) / c.aspect) * c.invHalfWidth - iz * c.eyeYOffset;
    c.eye[2] = (depth / 128.0f - p22) * iz;
    const DxVec3 eye{c.eye[0], c.eye[1], c.eye[2]};
    const DxMatrix view = LookAlongZ(eye, {eye.x, eye.y, eye.z + 1.0f});
    c.eyeUnits[0] = Trunc_ToInt32(double(c.eye[0] * 81920.0f));
    c.eyeUnits[1] = Trunc_ToInt32(double(c.eye[1] * 46080.0f));
    c.eyeUnits[2] = Trunc_ToInt32(double(c.eye[2] * 81920.0f));
    projection = DxMatrix_Multiply(projection, DxMatrix_Translation(0.0f, -c.eyeYOffset, 0.0f));

    // The screen view shows the stage plane at zoom 1 without following
    // the fighters.
    c.screenEye[0] = 0.0f;
    c.screenEye[1] = (kEyeAbovePoint / c.aspect) * c.invHalfWidth - c.eyeYOffset;
    c.screenEye[2] = -projection.m[5];
    const DxVec3 screenEye{c.screenEye[0], c.screenEye[1], c.screenEye[2]};
    const DxMatrix screenView = LookAlongZ(screenEye, {0.0f, screenEye.y, 0.0f});
    const DxMatrix screen = DxMatrix_Multiply(DxMatrix_Scaling(c.halfWidth, -c.halfHeight, 1.0f),
                                              DxMatrix_Translation(c.halfWidth, c.halfHeight, 0.0f));
    const DxMatrix projScreen = DxMatrix_Multiply(projection, screen);
    c.matrices[kCamMatView] = view;
    c.matrices[kCamMatScreenView] = screenView;
    c.matrices[kCamMatProjection] = projection;
    c.matrices[kCamMatScreen] = screen;
    c.matrices[kCamMatProjScreen] = projScreen;
    c.matrices[kCamMatViewProjScreen] = DxMatrix_Multiply(view, projScreen);
}

void BtlCamera_WorldToScreen(BtlCameraPoint& point) {
    const DxVec3 v{float(point.x) * 0.0078125f * 0.0015625f, float(point.y) * 0.0078125f * -0.0027777778f, 0.0f};
    const DxVec4 r = DxVec3_Transform(v, BtlCamera_Get().matrices[kCamMatViewProjScreen]);
    const float w = r.w != 0.0f ? r.w : 1.0f;
    point.x = Trunc_ToInt32(double(r.x / w));
    point.y = Trunc_ToInt32(double(r.y / w));
}

void BtlCamera_PushShift(float shift) {
    BtlCamera& c = BtlCamera_Get();
    if (!c.savedMatrices.empty()) BtlCamera_PopShift();
    for (int32_t kind : {kCamMatView, kCamMatScreenView, kCamMatScreen, kCamMatProjScreen, kCamMatViewProjScreen,
                         kCamMatProjection})
        c.savedMatrices.push_back(c.matrices[kind]);
    c.shift = shift;
    c.shiftActive = 1;
    BtlCamera_ComputeMatrices();
}

bool BtlCamera_PopShift() {
    if (BtlCamera_Get().savedMatrices.size() < size_t(kCamMatCount)) return false;
    BtlCamera_ClearShift();
    return true;
}

void BtlCamera_ClearShift() {
    BtlCamera& c = BtlCamera_Get();
    c.savedMatrices.clear();
    c.shift = 0.0f;
    c.shiftActive = 0;
    BtlCamera_ComputeMatrices();
}
