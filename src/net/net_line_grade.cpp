/*
 * Turns a divided line value into a grade or a frame class, and grades and room limits into
 * distances; the bounds are tested from the lowest up, so the first match wins.
 */
#include "net/net_line_grade.h"

#include <climits>

namespace {
constexpr int32_t kFirstFrameThreshold = -65535;
constexpr int32_t kSecondFrameThreshold = 801;
constexpr int32_t kFrameThresholdStep = 1666;
constexpr int32_t kFrameClasses = 11;
}  // namespace

int32_t NetLine_ToGrade(int64_t b) {
    if (b <= 0) return kNetGradeNone;
    if (b < 1600) return 5;
    if (b < 3300) return 4;
    if (b < 5000) return 3;
    if (b < 8300) return 2;
    return 1;
}

int32_t NetGrade_ToDistance(int32_t grade) {
    switch (grade) {
    case 5: return 2;
    case 4: return 4;
    case 3: return 6;
    case 2: return 8;
    default: return INT_MAX;
    }
}

bool NetRoom_DistanceAllowed(int32_t limit, int32_t distance) {
    if (limit < 1 || limit > 4) return true;
    return distance <= 2 * limit;
}

int32_t NetLimit_ToDistance(int32_t limit) {
    if (limit == 0) return INT_MAX;
    if (limit >= 1 && limit <= 4) return 2 * limit;
    return 2;
}

int32_t NetLine_FrameClass(int64_t b) {
    // Integer arithmetic: b = 1000 gives v = 1200, which is not below 801 but is below 2467, so
    // the class is 2.
    const int64_t v = b * 12 / 10;
    for (int32_t index = 0; index < kFrameClasses; ++index) {
        const int64_t threshold =
            index == 0 ? kFirstFrameThreshold : kSecondFrameThreshold + int64_t(index - 1) * kFrameThresholdStep;
        if (v < threshold) return index;
    }
    return -1;
}

// The division rounds down before the lookup: 32000 / 20 = 1600 gives grade 4, 31999 gives 5.
int32_t NetLine_GradeOf(uint32_t line_value) { return NetLine_ToGrade(int64_t(line_value / kNetLineGradeDivisor)); }
