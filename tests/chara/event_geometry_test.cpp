// The geometry helpers of frame events and the battle's own arc tangent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "chara/effects/event_geometry.h"
#include "files/det_math.h"

namespace {

TEST(EventGeometryTest, PolarAndTurnOffsets) {
    struct Case {
        int32_t degrees, radius;
        int32_t a, b;
    };
    // The first value is the sine part and the second the cosine part, so 90 degrees gives (100,
    // 0). 450 - 360 is 90 again. At 30 degrees the sine part comes out just below 500 and is cut
    // to 499, not rounded.
    const Case polar[] = {
        {0, 100, 0, 100}, {90, 100, 100, 0}, {450, 100, 100, 0},  // brought into 0..359
        {-90, 100, -100, 0}, {180, 100, 0, -100}, {30, 1000, 499, 866},  // cut toward zero
    };
    for (const Case& c : polar) {
        const GeoOffset o = Geo_PolarOffset(c.degrees, c.radius);
        EXPECT_EQ(o.a, c.a) << c.degrees;
        EXPECT_EQ(o.b, c.b) << c.degrees;
    }
    // Here the angle is a fraction of a full turn, and 0 points to negative b, opposite to the
    // polar offset.
    const GeoOffset up = Geo_TurnToOffset(0.0, 100);
    EXPECT_EQ(up.a, 0);
    EXPECT_EQ(up.b, -100);
    const GeoOffset quarter = Geo_TurnToOffset(0.25, 100);
    EXPECT_EQ(quarter.a, 100);
    EXPECT_EQ(quarter.b, 0);
}

TEST(EventGeometryTest, DirectionsOfVectors) {
    struct Case {
        double x, y;
        double degrees, turn;
    };
    // Degrees run from +x toward +y, turns from +y toward +x: turn = (90 - degrees) / 360, brought
    // into 0..1. For (1, 1) that is 45 / 360 = 0.125, for (-1, 0) it is -0.25, so 0.75.
    const Case cases[] = {
        {1, 0, 0, 0.25}, {0, 1, 90, 0}, {-1, 0, 180, 0.75}, {0, -1, 270, 0.5}, {1, 1, 45, 0.125},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Geo_AngleOfVector(c.x, c.y), c.degrees, 1e-9) << c.x << "," << c.y;
        EXPECT_NEAR(Geo_TurnOfVector(c.x, c.y), c.turn, 1e-12) << c.x << "," << c.y;
    }
    // The zero vector has no direction; 180 is the fixed answer for it.
    EXPECT_EQ(Geo_AngleOfVector(0, 0), 180.0);
    EXPECT_EQ(Geo_Distance(1, 2, 4, 6), 5.0);
}

TEST(EventGeometryTest, ArcTangentFollowsTheLibraryClosely) {
    // The bound is absolute, and both signs are covered.
    for (double x = -40.0; x <= 40.0; x += 0.173) EXPECT_NEAR(DetAtan(x), std::atan(x), 1e-15) << x;
    EXPECT_TRUE(std::isnan(DetAtan(std::nan(""))));
    EXPECT_NEAR(DetAtan(std::numeric_limits<double>::infinity()), std::numbers::pi / 2, 1e-15);
}

}  // namespace
