// The battle's own sine and cosine against known values, and the float to
// integer cut at the edges of its range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "files/det_math.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(DetMath, SineAndCosineMatchTheirValuesAllRoundTheCircle) {
    // Exact values, and a sweep against the library within a few ulps (the
    // library is only the yardstick here; the battle never calls it).
    EXPECT_EQ(DetSin(0.0), 0.0);
    EXPECT_EQ(DetCos(0.0), 1.0);
    EXPECT_NEAR(DetSin(kPi / 6), 0.5, 1e-15);
    EXPECT_NEAR(DetCos(kPi / 3), 0.5, 1e-15);
    EXPECT_NEAR(DetSin(kPi), 0.0, 1e-15);
    EXPECT_NEAR(DetCos(kPi), -1.0, 1e-15);
    EXPECT_NEAR(DetSin(-kPi / 2), -1.0, 1e-15);
    for (double x = -40.0; x <= 40.0; x += 0.0137) {
        EXPECT_NEAR(DetSin(x), std::sin(x), 4e-16) << x;
        EXPECT_NEAR(DetCos(x), std::cos(x), 4e-16) << x;
    }
    EXPECT_NEAR(DetSin(123456.789), std::sin(123456.789), 1e-12);
}

TEST(DetMath, NonFiniteAnglesGiveNaN) {
    EXPECT_TRUE(std::isnan(DetSin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(DetCos(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(DetSin(std::numeric_limits<double>::quiet_NaN())));
}

TEST(DetMath, TruncationIsDefinedForEveryValue) {
    struct Case {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {1e20, INT32_MAX},
        {-1e20, INT32_MIN},
        {2147483647.5, INT32_MAX},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), INT32_MAX},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(Trunc_ToInt32(c.value), c.expected) << c.value;
}

}  // namespace
