/*
 * Converts between vectors, angles and whole-number offsets. Both direction functions use
 * GeoAtan2: Geo_AngleOfVector passes y first and measures from +x, while Geo_TurnOfVector passes x
 * first and so measures from +y.
 */
#include "chara/effects/event_geometry.h"

#include <cmath>
#include <numbers>

#include "files/det_math.h"

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kFullTurn = 2.0 * std::numbers::pi;

// atan2 from the battle's own arc tangent, in radians, -pi to pi.
double GeoAtan2(double y, double x) {
    if (x > 0.0) return DetAtan(y / x);
    // The arc tangent alone covers half a turn, so pi is added or taken away for negative x: y =
    // 1, x = -1 gives -45 + 180 = 135 degrees.
    if (x < 0.0) return DetAtan(y / x) + (y >= 0.0 ? std::numbers::pi : -std::numbers::pi);
    if (y > 0.0) return std::numbers::pi / 2.0;
    if (y < 0.0) return -std::numbers::pi / 2.0;
    return 0.0;
}

}  // namespace

double Geo_Distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

GeoOffset Geo_PolarOffset(int32_t degrees, int32_t radius) {
    int32_t angle = degrees % 360;
    // The remainder keeps the sign of its input: -90 becomes 270.
    if (angle < 0) angle += 360;
    const double radians = double(angle) / kDegreesPerRadian;
    return {Trunc_ToInt32(DetSin(radians) * radius), Trunc_ToInt32(DetCos(radians) * radius)};
}

double Geo_AngleOfVector(double dx, double dy) {
    if (dx == 0.0 && dy == 0.0) return 180.0;
    double degrees = GeoAtan2(dy, dx) * kDegreesPerRadian;
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

double Geo_TurnOfVector(double x, double y) {
    double turn = GeoAtan2(x, y) / kFullTurn;
    // Moves the negative half up: -0.25 becomes 0.75.
    if (turn < 0.0) turn += 1.0;
    return turn;
}

GeoOffset Geo_TurnToOffset(double turn, int32_t radius) {
    const double radians = turn * kFullTurn;
    return {Trunc_ToInt32(DetSin(radians) * radius), Trunc_ToInt32(-DetCos(radians) * radius)};
}
