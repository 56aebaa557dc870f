// Geometry that frame events and spawns share: distances, polar offsets and
// the direction of a vector in degrees or as a fraction of a turn. Angles go
// through the battle's own trigonometry (files/det_math.h), so every machine
// places and aims objects alike.
#pragma once
#include <cstdint>

struct GeoOffset {
    int32_t a = 0;  // the sine part
    int32_t b = 0;  // the cosine part
};

// The distance between two points.
double Geo_Distance(double x1, double y1, double x2, double y2);
// sin(angle) x radius and cos(angle) x radius, cut toward zero; the angle (in
// degrees) is brought into 0..359 first.
GeoOffset Geo_PolarOffset(int32_t degrees, int32_t radius);
// The direction of (dx, dy) in degrees from the +x axis, 0 to 360; 180 for a
// zero vector.
double Geo_AngleOfVector(double dx, double dy);
// The direction of (x, y) as a fraction of a turn from the +y axis, 0 to 1:
// 0.25 for (positive, 0), 0.5 for (0, negative), 0.75 for (negative, 0).
double Geo_TurnOfVector(double x, double y);
// sin(2 pi t) x radius and -cos(2 pi t) x radius, cut toward zero: the offset
// of a turn fraction, 0 straight up.
GeoOffset Geo_TurnToOffset(double turn, int32_t radius);
