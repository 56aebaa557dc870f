// Geometry for scripts: how a point or a vector lies from the current object
// (CPointStatus: distance, parts and angle), the speed vector of an angle,
// and camera points and rectangles relative to the object. Angles are in
// half-turns clockwise from straight up (0.5 right, 1 down, 1.5 left).
#pragma once
#include <cstdint>

namespace BtlSqEffObject {

struct CPointStatus {
    int32_t distance = 0;
    int32_t distance_x = 0;
    int32_t distance_y = 0;
    int32_t pos_x = 0;
    int32_t pos_y = 0;
    float angle = 0.0f;
};

}  // namespace BtlSqEffObject

// The status of the vector (dx, dy); all zero for a zero vector.
BtlSqEffObject::CPointStatus PointStatus_FromVector(int32_t dx, int32_t dy);
