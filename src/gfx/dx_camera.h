// A camera for 3D views: view and projection matrices from an eye, a look-at
// point and a perspective.
#pragma once
#include "gfx/dx_math.h"

class CDxCamera {
public:
    CDxCamera();
    virtual ~CDxCamera() = default;
    // Ignored when either point is null.
    virtual void SetView(const DxVec3* eye, const DxVec3* at);
    virtual void SetProjection(float fov, float aspect, float zNear, float zFar);
    // Turns the view direction by yaw degrees about Y and by pitch degrees
    // about the horizontal axis, keeping it 1 to 179 degrees away from +Y;
    // 0 for a turn too small to matter. The eye follows at Update.
    virtual int Orbit(float pitchDegrees, float yawDegrees);
    // Moves the look-at point by the offset; the eye follows at Update.
    virtual void Translate(float x, float y, float z);
    virtual void Update();

    DxMatrix view;
    DxMatrix projection;
    DxVec3 direction;  // from the look-at point towards the eye
    DxVec3 eye;
    DxVec3 at;
    float distance;
    float fov;
    float aspect;
    float zNear;
    float zFar;
};

// The two process-wide cameras.
CDxCamera& DxCamera_Get(int index);
