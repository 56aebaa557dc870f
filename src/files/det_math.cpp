#include "files/det_math.h"

#include <cmath>

namespace {

// pi / 2 split into three parts with few significant bits each, so that
// k * part is exact for the multiples of pi / 2 the reduction takes off.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// Taylor series on [-pi/4, pi/4], evaluated by Horner's rule; the first term
// left out is below 1e-17 there.
double SinCore(double x) {
    const double z = x * x;
    double p = -1.0 / 1307674368000.0;            // -1/15!
    p = p * z + 1.0 / 6227020800.0;               // 1/13!
    p = p * z - 1.0 / 39916800.0;                 // -1/11!
    p = p * z + 1.0 / 362880.0;                   // 1/9!
    p = p * z - 1.0 / 5040.0;                     // -1/7!
    p = p * z + 1.0 / 120.0;                      // 1/5!
    p = p * z - 1.0 / 6.0;                        // -1/3!
    return x + x * z * p;
}

double CosCore(double x) {
    const double z = x * x;
    double p = 1.0 / 20922789888000.0;            // 1/16!
    p = p * z - 1.0 / 87178291200.0;              // -1/14!
    p = p * z + 1.0 / 479001600.0;                // 1/12!
    p = p * z - 1.0 / 3628800.0;                  // -1/10!
    p = p * z + 1.0 / 40320.0;                    // 1/8!
    p = p * z - 1.0 / 720.0;                      // -1/6!
    p = p * z + 1.0 / 24.0;                       // 1/4!
    p = p * z - 0.5;                              // -1/2!
    return 1.0 + z * p;
}

// The angle minus the nearest multiple k of pi / 2, and k modulo 4.
double Reduce(double radians, int32_t& quadrant) {
    const double k = std::nearbyint(radians * kTwoOverPi);
    quadrant = int32_t(std::fmod(k, 4.0));
    if (quadrant < 0) quadrant += 4;
    return ((radians - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// Quadrant 0 is the sine itself, 1 the cosine, 2 and 3 their negatives.
double SinOfQuadrant(double r, int32_t quadrant) {
    switch (quadrant & 3) {
        case 0: return SinCore(r);
        case 1: return CosCore(r);
        case 2: return -SinCore(r);
        default: return -CosCore(r);
    }
}

}  // namespace

double DetSin(double radians) {
    if (!std::isfinite(radians)) return radians - radians;
    int32_t quadrant = 0;
    const double r = Reduce(radians, quadrant);
    return SinOfQuadrant(r, quadrant);
}

double DetCos(double radians) {
    if (!std::isfinite(radians)) return radians - radians;
    int32_t quadrant = 0;
    const double r = Reduce(radians, quadrant);
    return SinOfQuadrant(r, quadrant + 1);
}

double DetAtan(double x) {
    if (std::isnan(x)) return x;
    constexpr double kHalfPi = 0x1.921fb54442d18p+0;
    constexpr double kSixthPi = 0x1.0c152382d7366p-1;
    constexpr double kSqrt3 = 0x1.bb67ae8584caap+0;
    constexpr double kTanTwelfthPi = 0x1.126145e9ecd56p-2;
    const bool negative = x < 0.0;
    double a = negative ? -x : x;
    const bool inverted = a > 1.0;
    if (inverted) a = 1.0 / a;
    // atan(a) = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3)) brings a below
    // tan(pi/12), where the series needs few terms.
    const bool shifted = a > kTanTwelfthPi;
    if (shifted) a = (a * kSqrt3 - 1.0) / (a + kSqrt3);
    const double z = a * a;
    double p = 0.0;
    for (int32_t n = 15; n >= 1; --n) p = p * z + ((n & 1) ? -1.0 : 1.0) / double(2 * n + 1);
    double r = a + a * z * p;
    if (shifted) r += kSixthPi;
    if (inverted) r = kHalfPi - r;
    return negative ? -r : r;
}

int32_t Trunc_ToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value <= double(INT32_MIN)) return INT32_MIN;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(value);
}
