// The connection grade of a measured line, its distance and frame class,
// and the match window's slide.
#include <gtest/gtest.h>

#include <climits>

#include "net/net_line_grade.h"
#include "net/net_relay.h"
#include "net/net_session_wins.h"

namespace {

TEST(LineGrade, GradesDistancesAndFrameClassesAtTheirEdges) {
    struct Case {
        int64_t b;
        int32_t grade, distance;
    };
    // Rows come in pairs around the edges, such as 1599 and 1600. Grades 0 and 1 both map to
    // INT_MAX, so the lowest real grade gets the same distance as no grade.
    const Case cases[] = {
        {-5, 0, INT_MAX}, {0, 0, INT_MAX}, {1, 5, 2},    {1599, 5, 2}, {1600, 4, 4},
        {3299, 4, 4},     {3300, 3, 6},    {4999, 3, 6}, {5000, 2, 8}, {8299, 2, 8},
        {8300, 1, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        EXPECT_EQ(NetLine_ToGrade(c.b), c.grade);
        EXPECT_EQ(NetGrade_ToDistance(c.grade), c.distance);
    }
    // v = b x 12 / 10 against -65535, 801, 2467, ... 15795.
    EXPECT_EQ(NetLine_FrameClass(0), 1);
    EXPECT_EQ(NetLine_FrameClass(667), 1);   // v 800
    EXPECT_EQ(NetLine_FrameClass(668), 2);   // v 801
    EXPECT_EQ(NetLine_FrameClass(13162), 10);  // v 15794
    EXPECT_EQ(NetLine_FrameClass(13163), -1);  // v 15795
    // -60000 x 12 / 10 = -72000 lies below the lowest edge and gives 0, while a value past the
    // last edge gives -1.
    EXPECT_EQ(NetLine_FrameClass(-60000), 0);
    // A member's line value: microseconds, plus one step when not whole
    // milliseconds; a line without a grade plays at the largest distance.
    EXPECT_EQ(NetLine_GradeOf(31980), 5);
    // 31980 corresponds to b 1599, the last value of grade 5. It is not a multiple of 1000, so the
    // distance is taken from 1600, which is grade 4 and distance 4.
    EXPECT_EQ(NetLine_Distance(31980), 4) << "b 1599 + 1 for the part millisecond";
    EXPECT_EQ(NetLine_Distance(0), INT_MAX);
}

TEST(LineGrade, RoomLimitsAllowTheirDistances) {
    // INT_MAX is in the list because limits 0 and 7 let even that distance through, while 2 and 4
    // stop at 4 and 8.
    for (int32_t distance : {2, 4, 6, 8, INT_MAX}) {
        SCOPED_TRACE(distance);
        EXPECT_TRUE(NetRoom_DistanceAllowed(0, distance));
        EXPECT_EQ(NetRoom_DistanceAllowed(2, distance), distance <= 4);
        EXPECT_EQ(NetRoom_DistanceAllowed(4, distance), distance <= 8);
        EXPECT_TRUE(NetRoom_DistanceAllowed(7, distance));
    }
    EXPECT_EQ(NetLimit_ToDistance(0), INT_MAX);
    EXPECT_EQ(NetLimit_ToDistance(3), 6);
    EXPECT_EQ(NetLimit_ToDistance(9), 2);
}

TEST(LineGrade, TheMatchWindowReloadsOnlyWhenItStartsSlidingIn) {
    NetMatchWindowSlide slide;
    EXPECT_TRUE(NetMatchWindow_Advance(slide));
    for (int frame = 2; frame <= 12; ++frame) EXPECT_FALSE(NetMatchWindow_Advance(slide)) << frame;
    // Twelve advances in all: position and shown stop at 8, and the remaining 12 - 8 = 4 go to
    // overflow.
    EXPECT_EQ(slide.position, kNetMatchWindowSteps);
    EXPECT_EQ(slide.shown, kNetMatchWindowSteps);
    EXPECT_EQ(slide.overflow, 4);
    EXPECT_EQ(NetMatchWindow_X(8), 860);
    EXPECT_EQ(NetMatchWindow_X(0), 1280);
    // The three points lie on a line from 1280 to 860: 3 of 8 steps cover 420 x 3 / 8 = 157.5, and
    // 1122.5 is cut to 1122.
    EXPECT_EQ(NetMatchWindow_X(3), 1122);

    slide.hiding = true;
    for (int frame = 0; frame < 10; ++frame) EXPECT_FALSE(NetMatchWindow_Advance(slide));
    EXPECT_EQ(slide.position, 0);
    slide.hiding = false;
    EXPECT_TRUE(NetMatchWindow_Advance(slide)) << "back at position 0 it builds its pictures again";
    EXPECT_EQ(slide.overflow, 1) << "counted again from the reload; the shown frames stay at 8";
}

}  // namespace
